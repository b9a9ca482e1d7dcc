// The one plan check. It replays a plan, by the names of its actions and objects, against the task
// as its files state it. Every writer starts with it, and a strategy or model may ask it about a
// candidate at any time: it reads and changes none of the search's tables.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pddl/ground_task.h"

namespace korvex {

// A step as a plan file shows it.
struct WrittenStep {
  std::string action;
  std::vector<std::string> arguments;
  double time = 0;
  double duration = 0;  // ignored for an instantaneous action
};

using WrittenPlan = std::vector<WrittenStep>;

struct Verdict {
  std::string fault;                       // the first thing that fails; empty for a valid plan
  double makespan = 0;                     // the number of steps when the task knows no time
  std::optional<double> metric;            // as the problem states it, so not negated when maximised
  std::map<std::string, long> violations;  // by preference name

  bool valid() const { return fault.empty(); }
};

// The decimals with which a file shows starts and durations.
struct Precision {
  int time = 0;
  int duration = 0;
};

// The least distance between two events that must not be simultaneous.
inline constexpr double kSeparation = 0.001;

// Whether a plan file shows this operator. Timed literals, rules, constraint markers and goal
// actions are the program's own.
bool is_written_operator(int op);

// The operator under the name of the domain's action, which a preference variant has lost.
WrittenStep written_step(const PlanStep& step);

// Judges the plan at exactly the times and durations given.
Verdict check_plan(const WrittenPlan& plan);

// The same steps in the same order, each starting after the one before has ended and, where it
// must, waiting for a timed literal. Durations are those that the domain prescribes on the way.
// Nothing when some step can never be executed. The goal and the constraints are not looked at.
std::optional<WrittenPlan> one_after_another(WrittenPlan plan, Precision precision);

}  // namespace korvex
