// How each fact can be reached: by which achiever, with how many actions, at what cost and by when.
// The estimates are made once from the initial state, along with the mutual exclusions, and again from
// each level at which an action is inserted. The evaluation of moves reads them.
//
// Making them is the dearest part of a move, and most are never read: a joined plan that needs no repair
// reads none. So only what they depend on is noted, and they are worked out when first asked for.
#pragma once

#include "localsearch/estimates/fact_estimates.h"

namespace korvex {

struct LevelEstimate {
  dg_inform inform;
  int level = 0;  // where it was made
};

// Makes the estimates follow the mutex fixpoint and the action graph. The driver calls it before
// `calc_mutex`.
void allocate_reachability_information_data();

// The estimate that applies to a fact at a level: the nearest one from there down.
LevelEstimate get_dg_fact_cost(int fact, int level);

// The estimates made at a level, or for a negative level those of the initial state.
void print_cri_computed_costs(int level);

}  // namespace korvex
