// What the ten modal operators mean. A monitor follows one ground constraint along a trajectory,
// for the constraint table and for the plan check alike.
#pragma once

#include <optional>

#include "pddl/parse_tree.h"

namespace korvex {

class ModalMonitor {
 public:
  ModalMonitor(ConKind kind, double time1, double time2) : kind_(kind), time1_(time1), time2_(time2) {}

  // Takes the next state, which is in force from `time`, beginning with the initial state at 0. A
  // state in which neither condition has changed may be left out.
  void observe(bool first, bool second, double time);

  // The verdict if the last state observed lasts for ever.
  bool satisfied() const;

  // No further state can change the verdict.
  bool settled() const { return verdict_.has_value(); }

 private:
  bool lapse_matters(double until) const;

  ConKind kind_;
  double time1_;
  double time2_;
  std::optional<bool> verdict_;
  bool held_ = false;  // the first condition, in the last state
  bool ever_held_ = false;

  // Since when the second condition is owed, or since when a condition to be held has been false.
  std::optional<double> open_since_;
};

}  // namespace korvex
