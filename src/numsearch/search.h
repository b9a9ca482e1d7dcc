// The two searches of the numeric sub-planner. Each runs from `dis_ginitial_state`, whose derived
// facts it recomputes in place, to the current goals, under the settings of "numsearch/settings.h".
// A state is a goal state when its heuristic value is 0.
#pragma once

#include <limits>
#include <vector>

#include "numfront/state.h"

namespace korvex {

inline constexpr int kMaxPlanLength = 10000;

// The plan and its end state. After a failed search they mean nothing.
inline std::vector<int> dis_gplan_ops;
inline dis_State dis_dorsk_sol;

// The depth of the deepest state that a hill-climbing step has evaluated.
inline int dis_gmax_search_depth = 0;

// Moves from state to better state, each found by breadth-first search over the helpful operators,
// or failing that over all. Fast, but incomplete. It also fails after `max_evaluations` in all.
bool dis_do_enforced_hill_climbing(int max_evaluations = std::numeric_limits<int>::max());

// Weighted best-first search over all applicable operators.
bool dis_do_best_first_search();

}  // namespace korvex
