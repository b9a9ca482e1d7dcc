// The first road's forward searches, over facts alone. They read the flattened view of the effect
// lists. The driver runs best-first search on the whole task; the partitioned search runs it on
// subproblems, in child processes.
#pragma once

#include <vector>

#include "frontend/state.h"

namespace korvex {

// The operators of the last plan found.
inline std::vector<int> gplan_ops;

// For hill-climbing: entry k is the state after k steps of that plan.
inline std::vector<State> gplan_states;

// Where the plan of the last best-first search ends.
inline State gbfs_state;

// How many nodes best-first search may take without getting closer to the goal.
inline int max_qet_iter = 100000;

// The greatest depth that a step of hill-climbing has reached.
inline int gmax_search_depth = 0;

// Sets the facts of `dest`, which must not be `source`, to those after `op`. An operator whose
// conditions do not hold changes nothing, and a delete beats an add. Gives the last goal fact that
// became true, or -1.
int result_to_dest(State& dest, const State& source, int op);

bool do_enforced_hill_climbing(const State& start, const State& goal);

// Searches from `ginitial_state` to `ggoal_state`.
bool do_best_first_search();

}  // namespace korvex
