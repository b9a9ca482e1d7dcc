// The one plan check. It replays a plan, by the names of its actions and objects, against the task
// as its files state it. Every writer starts with it, and a strategy or model may ask it about a
// candidate at any time: it reads and changes none of the search's tables.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "plans/check/rounding.h"

namespace korvex {

// A step as a plan file shows it.
struct WrittenStep {
  std::string action;
  std::vector<std::string> arguments;
  double time = 0;
  double duration = 0;  // ignored for an instantaneous action

  std::string call() const;  // "ACTION ARG ARG"
  bool operator==(const WrittenStep&) const = default;
};

using WrittenPlan = std::vector<WrittenStep>;

struct Verdict {
  std::string fault = {};                       // the first thing that fails; empty for a valid plan
  double makespan = 0;                          // the number of steps when the task knows no time
  std::optional<double> metric = {};            // as the problem states it, so not negated when maximised
  std::map<std::string, long> violations = {};  // of the violated preferences, by name

  bool valid() const { return fault.empty(); }
};

// The least distance between two events that must not be simultaneous.
inline constexpr double kSeparation = 0.001;

// Judges the plan at exactly the times and durations given.
Verdict check_plan(const WrittenPlan& plan);

// The same steps in the same order, each starting after the one before has ended and, where it
// must, waiting for a timed literal. Durations are those that the domain prescribes on the way.
// Nothing when some step can never be executed. The goal and the constraints are not looked at.
std::optional<WrittenPlan> one_after_another(WrittenPlan plan, Precision precision);

// The durations of those steps, unrounded: where a given one is not allowed, the one that the
// domain prescribes, worked out in double precision.
std::optional<std::vector<double>> prescribed_durations(const WrittenPlan& plan);

}  // namespace korvex
