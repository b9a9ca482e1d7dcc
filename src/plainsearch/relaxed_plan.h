// The first road's heuristic: the length of a plan that ignores deletes. The forward searches are
// its only callers; like them it reads the flattened view of the effect lists.
#pragma once

#include <vector>

#include "frontend/state.h"

namespace korvex {

// The value of a state from which the goal is out of reach.
inline constexpr int kUnreachable = 1500000000;

// Goals of later subproblems. A state from which one of them is out of reach is a dead end.
inline std::vector<int> known_iga_list;

inline std::vector<int> gA;          // the applicable operators, from `get_A`
inline std::vector<int> gH;          // the helpful operators, from `get_1P_and_H`
inline std::vector<int> gin_plan_E;  // the effects of the last relaxed plan

inline int gevaluated_states = 0;

int get_1P(const State& state, const State& goal);

// When `new_goal` is not -1, the whole of `ggoal_state` must be in reach as well, and `gin_plan_E`
// is left with the relaxed plan for that.
int get_1P_and_H(const State& state, const State& goal, int new_goal);

void get_A(const State& state);

}  // namespace korvex
