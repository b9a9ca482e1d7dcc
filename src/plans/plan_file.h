// The plan-file format and the skeleton that all writers share: check the plan as the file will
// show it, write the header and the steps, announce it. A writer is a row of choices; those of the
// partitioned searches are in plan_writers.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pddl/ground_task.h"
#include "plans/plan_check.h"

namespace korvex {

enum class StepStyle {
  Compact,        // "0.001: (A B) [2.0000]"
  Indented,       // "\t 0.00100:  (A B)[2.00000]"
  IndentedWide,   // the same with a third blank before the action
  IndentedUnits,  // IndentedWide, with "[1.000]" for every duration
};

// Where the start times come from. Artificial steps take their place in the count like any other.
enum class Spacing {
  Given,       // the plan's own
  UnitSpaced,  // step i starts at 0.001 + 1.001 i
  EndToEnd,    // each step starts 0.001 after the end of the one before
};

enum class Channel { Output, Error };

struct PlanWriter {
  StepStyle style = StepStyle::Indented;
  Spacing spacing = Spacing::Given;         // the compact style is UnitSpaced in a task that knows no time
  bool shows_makespan = false;              // as a whole number
  bool shows_metric = false;                // or the makespan, for a durative task without a metric
  bool always_to_file = false;              // without -out: to the problem's name with ".soln"
  Channel answer_channel = Channel::Error;  // for "Answer file is"
};

// A plan that has passed the check, with the times and durations that its file will show.
struct CheckedPlan {
  WrittenPlan steps;
  Verdict verdict;
};

// The plan's metric as a cost, the lower the better, whichever way the problem states it; none where
// the problem states no metric.
std::optional<double> cost_of(const CheckedPlan& plan);

// What `writer` would write for `plan`, whose entries must be in an order in which they can be
// executed. A schedule that fails is replaced by the steps laid out one after another; nothing
// when that fails too. Writes nothing, so it also serves to compare candidates.
std::optional<CheckedPlan> checked_plan(const PlanWriter& writer, const Plan& plan);

// Writes the plan, then announces it, and returns the file's name, which is empty for standard output.
// `seconds` is the CPU time of this process; that of its children is added.
std::string write_plan(const PlanWriter& writer, const CheckedPlan& plan, std::string_view problem_path,
                       double seconds);

// The pieces, for a writer with a header of its own.

// Whether a plan file shows this operator. Timed literals, rules, constraint markers and goal
// actions are the program's own.
bool is_written_operator(int op);

// The step under the name of the domain's action, which a preference variant has lost.
WrittenStep written_step(const PlanStep& step);

// The part of a path after its last '/' or '\'.
std::string_view last_path_component(std::string_view path);

// The seconds that the front end of this run's road has taken.
float parsing_seconds();

// One step line, without its newline.
std::string step_line(StepStyle style, const WrittenStep& step);

// Makes `text` the content of the file, as plan_destination.h describes, unless the file is the domain or
// the problem. When that fails, names the file and the system's reason on the channel and ends the run
// with an error; what the file held stays.
void store_plan_text(const std::string& file_name, std::string_view text, Channel naming_channel);

}  // namespace korvex
