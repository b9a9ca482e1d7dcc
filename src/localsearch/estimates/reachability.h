// How each fact can be reached: by which achiever, with how many actions, at what cost and by when.
// The estimates are made once from the initial state, along with the mutual exclusions, and again from
// each level at which an action is inserted. The evaluation of moves reads them.
#pragma once

namespace korvex {

// The weight, cost or number of actions of what cannot be reached.
inline constexpr float kUnreachableCost = 1e7F;

inline constexpr int kNoAchiever = -1;
inline constexpr int kInitiallyTrue = -2;

struct dg_inform {
  int num_actions = 0;
  int best_action = kNoAchiever;
  float cost = 0;
  float duration = 0;

  float weighted_cost() const;
};

struct LevelEstimate {
  dg_inform inform;
  int level = 0;  // where it was made
};

// Sizes the tables, and makes the estimates follow the mutex fixpoint and the action graph. The
// driver calls it before `calc_mutex`.
void allocate_reachability_information_data();

// The estimate that applies to a fact at a level: the nearest one from there down.
LevelEstimate get_dg_fact_cost(int fact, int level);

// The estimates made at a level, or for a negative level those of the initial state.
void print_cri_computed_costs(int level);

// The estimate that applies to each unsupported fact.
void print_cost_of_unsupported_facts();

}  // namespace korvex
