// The numeric front end's step from the prepared parse trees to the coded task, and the table of
// durations that the connectivity graph and the domain models read.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pddl/fact.h"

namespace korvex {

// The duration of one durative action. Without a value or a function it is a compound expression.
struct dis_DurationEntry {
  std::string name;
  std::optional<float> value = {};    // the duration is this number
  std::optional<Fluent> fluent = {};  // it is read from this fluent, over constants and the action's parameters
  bool flag = false;                  // in a Carriers task: the fluent is only the duration's right operand
};

// In the order of the operators.
inline std::vector<dis_DurationEntry> table;

// Fills the name tables, the initial state, `ggoal`, `dis_gmetric`, `goperators`, `table` and the
// facts of `gtils`.
void dis_encode_domain_in_integers();

}  // namespace korvex
