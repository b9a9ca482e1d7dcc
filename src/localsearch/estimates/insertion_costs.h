// Which actions may serve as achievers, and the estimates that look only at an action's own lists (see
// evaluation.h). In these, `bound` is the level of the move being evaluated: above it, the facts are
// taken as that move would leave them.
#pragma once

#include "localsearch/estimates/evaluation.h"

namespace korvex {

// Timed literals happen when they do; the search cannot schedule them.
bool is_insertable(int action);

// Whether the planning graph applies the action by `level`.
inline bool is_reachable_by(int action, int level) {
  return gef_conn[action].level >= 0 && gef_conn[action].level <= level;
}

// Whether an insertable action that adds the fact leaves it true.
bool can_achieve(int action, int fact);

// Values of `Brel.tabu_mode`: an action that has just moved is not offered, or costs extra.
inline constexpr int kNoTabu = 0;
inline constexpr int kTabuForbids = 1;
inline constexpr int kTabuPenalises = 2;

bool is_tabu(int action);
float tabu_penalty(int action);

// Sets `Hvar.new_true_facts` and `Hvar.new_false_facts` for the removal of the level's action.
void remove_temp_action(const GraphLevel& level);

// Counts the false conditions, the threats and the critical effects of a move.
MoveCost fast_action_cost(const NeighbElement& move);

// The same count for an achiever, with its own cost and duration.
MoveCost fast_insertion_action_cost(int action, int level, int bound);

// An achiever's cost when each false condition costs what the reachability estimates say.
MoveCost dg_insertion_action_cost(int action, int level, int bound);

}  // namespace korvex
