// The fluents that have an initial value. They are the first composite variables, under the same
// numbers, and begin with three built-in ones.
#pragma once

#include <vector>

#include "pddl/fact.h"

namespace korvex {

inline std::vector<Fluent> gfullnum_initial;

}  // namespace korvex
