/*
 * Turns a plan of operator numbers into the text of a plan file in two stages. First the steps are
 * rounded to what their lines will show and judged by `check_plan`, with other durations or
 * another layout tried when that fails. The steps that passed, kept together with their verdict,
 * then supply the header and the step lines, which are stored or printed before the success
 * message. The writer's style decides the decimals, the layout and the channel of the messages,
 * while `gstated` tells whether the task has durations or times at all.
 */
#include "plans/plan_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pddl/grounding/name_tables.h"
#include "pddl/stated/stated_task.h"
#include "plans/plan_destination.h"
#include "support/brel.h"
#include "support/containers.h"
#include "support/cpu_clock.h"
#include "support/fatal.h"
#include "support/formatted.h"
#include "support/options.h"

namespace korvex {
namespace {

constexpr int kIndentedDecimals = 5;

// Serves both the rounding before the check and the printing in `step_line`. If the two used
// different decimals, the file would show numbers that were never judged.
Precision precision_of(StepStyle style) {
  if (style == StepStyle::Compact) return {.time = 3, .duration = 4};
  return {.time = kIndentedDecimals, .duration = style == StepStyle::IndentedUnits ? 3 : kIndentedDecimals};
}

// The compact style writes `[1]` where no action is durative, and spaces the steps by itself where,
// without timed literals either, the plan's times mean nothing.
bool is_undurative_compact(StepStyle style) { return style == StepStyle::Compact && !gstated.durative; }
bool is_untimed_compact(StepStyle style) { return style == StepStyle::Compact && !gstated.knows_time(); }

using Rounding = double (*)(double value, int decimals);

WrittenPlan as_written(const PlanWriter& writer, const Plan& plan, Rounding round_duration) {
  const Precision precision = precision_of(writer.style);
  const Spacing spacing = is_untimed_compact(writer.style) ? Spacing::UnitSpaced : writer.spacing;

  // With as few decimals as the gaps have, rounding a start down could close the gap before it.
  const Rounding round_start = writer.style == StepStyle::Compact ? rounded_up : rounded;

  WrittenPlan steps;
  double next_start = kSeparation;
  for (const PlanStep& entry : plan) {
    // Unit spacing gives 0.001, 1.002, 2.003 and so on. A step left out below still advances the
    // count, so without the second of these the third stays at 2.003.
    const double start = spacing == Spacing::Given ? entry.time : next_start;
    const double duration =
        writer.style == StepStyle::IndentedUnits ? 1 : round_duration(entry.duration, precision.duration);
    // Adds the rounded duration, not the plan's own, so that the gap holds between the numbers as
    // written: a step at 0.001 lasting 2.5 puts the next one at 2.502.
    next_start += (spacing == Spacing::EndToEnd ? duration : 1) + kSeparation;
    if (is_written_operator(entry.op)) {
      steps.push_back(written_step({entry.op, round_start(start, precision.time), duration}));
    }
  }
  return steps;
}

// Takes an optional so that a layout that could not be made passes straight through as nothing.
std::optional<CheckedPlan> if_valid(std::optional<WrittenPlan> steps) {
  if (!steps) return std::nullopt;
  Verdict verdict = check_plan(*steps);
  if (!verdict.valid()) {
    if (traces_at(1)) std::fprintf(stderr, "\nThe plan check fails: %s\n", verdict.fault.c_str());
    return std::nullopt;
  }
  return CheckedPlan{std::move(*steps), std::move(verdict)};
}

std::FILE* stream_of(Channel channel) { return channel == Channel::Error ? stderr : stdout; }

// For the messages "Solution found" and "Error opening output file".
Channel message_channel(const PlanWriter& writer) {
  return writer.style == StepStyle::Compact ? Channel::Error : Channel::Output;
}

std::string header(const PlanWriter& writer, const CheckedPlan& plan, double seconds) {
  const Verdict& verdict = plan.verdict;
  std::string text = formatted("\n; Time %.2f\n; ParsingTime %.2f\n; NrActions %d\n; MakeSpan", seconds,
                               parsing_seconds(), size_of(plan.steps));
  // Truncated first because the format alone would round: 12.9 is shown as 12, not 13.
  if (writer.shows_makespan) text += formatted(" %.0f", std::trunc(verdict.makespan));
  text += "\n; MetricValue";
  // With neither a metric nor durations the label stays without a value.
  if (writer.shows_metric && (verdict.metric || gstated.durative)) {
    text += formatted(" %.3f", verdict.metric.value_or(verdict.makespan));
  }
  if (writer.style == StepStyle::Compact) {
    const bool best_first = Brel.planning_technique == PlanningTechnique::BestFirst;
    text += formatted("\n; PlanningTechnique Modified-QET(%s search) as the subplanner",
                      best_first ? "best-first" : "enforced hill-climbing");
  }
  return text + "\n\n";
}

}  // namespace

std::optional<double> cost_of(const CheckedPlan& plan) {
  const std::optional<double> metric = plan.verdict.metric;
  if (!metric) return std::nullopt;
  // When maximising, metrics 7 and 9 become -7 and -9, so the better plan compares lower.
  return Brel.maximize ? -*metric : *metric;
}

// Goes from the layout nearest to the given plan to the one furthest from it, and the first that
// passes wins.
std::optional<CheckedPlan> checked_plan(const PlanWriter& writer, const Plan& plan) {
  const WrittenPlan nearest = as_written(writer, plan, rounded);
  if (auto checked = if_valid(nearest)) return checked;

  // A step that replenishes in proportion to its duration falls short when that is rounded down.
  if (WrittenPlan longer = as_written(writer, plan, rounded_up); longer != nearest) {
    if (auto checked = if_valid(std::move(longer))) return checked;
  }
  // This keeps only the order of the steps and gives up their times. The result still needs the
  // check, since laying the steps out ignores the goal and the constraints.
  return if_valid(one_after_another(nearest, precision_of(writer.style)));
}

std::string write_plan(const PlanWriter& writer, const CheckedPlan& plan, std::string_view problem_path,
                       double seconds) {
  std::string text = header(writer, plan, seconds);
  for (const WrittenStep& step : plan.steps) text += step_line(writer.style, step) + "\n";

  std::string file_name = gcmd_line.out_file_name;
  // Only the last component is kept, so dir/p01.pddl gives p01.pddl.soln in the current folder,
  // not beside the problem.
  if (file_name.empty() && writer.always_to_file) file_name = std::string(last_path_component(problem_path)) + ".soln";
  if (!file_name.empty()) {
    store_plan_text(file_name, text, message_channel(writer));
  } else if (!put_whole(text, stdout)) {
    std::fprintf(stderr, "\nError writing the plan to standard output: %s\n", std::strerror(errno));
    end_run(ExitStatus::Error);
  }

  // Scripts take this line to mean that the plan is there to read, so it comes last.
  std::fputs("\nSolution found.\n", stream_of(message_channel(writer)));
  if (!file_name.empty()) std::fprintf(stream_of(writer.answer_channel), "Answer file is %s\n\n", file_name.c_str());
  return file_name;
}

bool is_written_operator(int op) {
  const OpConn& ground = gop_conn[op];
  return !ground.is_goal_action() && !ground.is_timed_literal() && !ground.derived_rule &&
         !ground.name.starts_with('_');
}

// Copies time and duration as they are, so a caller that wants them as the file shows them must
// round first. A name not found among the stated actions is kept as it stands.
WrittenStep written_step(const PlanStep& step) {
  const OpConn& ground = gop_conn[step.op];
  WrittenStep written{std::string(ground.name), {}, step.time, step.duration};
  if (const auto action = gstated.action_numbers.find(written.action); action != gstated.action_numbers.end()) {
    written.action = gstated.actions[action->second].name;
  }
  for (const int object : ground.args) written.arguments.push_back(gconstants[object]);
  return written;
}

// Without a separator the search gives `npos`, and adding 1 wraps it to 0, so the whole path comes
// back. A path that ends in a separator gives an empty name.
std::string_view last_path_component(std::string_view path) { return path.substr(path.find_last_of("/\\") + 1); }

float parsing_seconds() {
  return Brel.dis_road ? gparsing_time : gtempl_time + greach_time + grelev_time + gconn_time + gnum_time;
}

std::string step_line(StepStyle style, const WrittenStep& step) {
  const Precision precision = precision_of(style);
  const std::string time = formatted("%.*f", precision.time, step.time);
  const std::string duration =
      is_undurative_compact(style) ? "1" : formatted("%.*f", precision.duration, step.duration);
  if (style == StepStyle::Compact) return time + ": (" + step.call() + ") [" + duration + "]";
  return "\t " + time + (style == StepStyle::Indented ? ":  (" : ":   (") + step.call() + ")[" + duration + "]";
}

// A normal return means that the text is stored, so callers go on to announce the plan without
// testing anything.
void store_plan_text(const std::string& file_name, std::string_view text, Channel naming_channel) {
  refuse_plan_file_over_task(file_name);  // a name that the writer chose, which `main` could not see
  const int error = store_text(file_name, text);
  if (error == 0) return;
  std::fprintf(stream_of(naming_channel), kStoringFailure, file_name.c_str(), std::strerror(error));
  end_run(ExitStatus::Error);
}

}  // namespace korvex
