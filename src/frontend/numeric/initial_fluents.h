// The fluents that have an initial value. They are the first composite variables, under the same
// numbers, and begin with three built-in ones.
#pragma once

#include <vector>

#include "pddl/fact.h"

namespace korvex {

inline std::vector<Fluent> gfullnum_initial;

// Fills the list and makes the composite variables from the coded initial state.
void register_initial_fluents();

// The composite variable of a ground fluent, or -1 when it has no initial value.
int find_initial_fluent(const Fluent& fluent);

}  // namespace korvex
