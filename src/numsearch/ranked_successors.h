// Helpful operators for the heuristics that have no relaxed plan to take them from.
#pragma once

#include <limits>

#include "numfront/state.h"

namespace korvex {

// Fills `dis_gH` with the applicable operators, ascending by the value of their successors and then
// by number. The first successor with a value below `good_enough` is the last to be tried.
void rank_successors(const dis_State& state, int (*value_of)(const dis_State&),
                     int good_enough = std::numeric_limits<int>::min());

}  // namespace korvex
