// Intermediate goals: the way to one goal, cut into small steps at the facts that every plan must
// pass through. The goal-by-goal search solves one subproblem for each step.
#pragma once

#include <vector>

#include "frontend/state.h"

namespace korvex {

using GoalSets = std::vector<std::vector<int>>;

// The sets of facts to reach in turn, of which the last holds the goal alone. It is the only one for
// a numeric goal and for a goal that the subspace does not reach. Prints how they came about.
GoalSets find_intermediate_goals(const State& start, int goal);

}  // namespace korvex
