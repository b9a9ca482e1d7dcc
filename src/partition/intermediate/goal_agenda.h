// The goal agenda: the goals in groups, ordered so that reaching an earlier group does not put a
// later one out of reach. The first road's driver computes it once, from the mutual exclusions; the
// goal-by-goal search follows it.
#pragma once

#include <vector>

#include "frontend/state.h"

namespace korvex {

// Disjoint groups that together hold the goals of `compute_goal_agenda`. Numeric goals end the last group.
inline std::vector<std::vector<int>> ggoal_agenda;

// Makes no fact mutex with its own achievers, so that they stay usable while it is protected.
void modify_ft_ef_mutex();

// From the goals that are left to the search. Expects `modify_ft_ef_mutex` to have run.
void compute_goal_agenda(const State& goal);

// Makes the agenda's goals `ggoal_state`, in its order, and gives `out` the same facts.
void twist_goal_order(State& out);

}  // namespace korvex
