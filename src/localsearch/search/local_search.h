// The local search: the entries for the first road's driver and for the partitioned searches. This
// comment describes the whole of search/.
//
// A *step* picks one inconsistency of the action graph (inconsistency_choice.h), lists the moves that
// could repair it (neighbourhood.h), evaluates them (estimates/) and applies one of the best, with some
// noise (repairs.h). A *try* is a bounded number of steps from a start plan (start_plans.h). A *series*
// is a bounded number of ever longer tries, and ends at a solution. While more solutions are wanted,
// another series follows one that has found a solution, and in it a consistent plan that is no better
// is broken up (removal_moves.h).
#pragma once

#include <functional>

#include "frontend/state.h"

namespace korvex {

// The goal-by-goal variant that `Brel.esp_search` asks for. The driver installs it.
inline void (*partitioned_local_search)() = nullptr;

// The search of `-local`. Writes and reports each solution that it finds.
void LocalSearch(const State& initial, const State& goal);

// The same tries for one subproblem, from the start plans that `Brel.esp_search` chooses. Writes and
// reports nothing. Gives whether it found a solution, and calls `keep` at each one while it is both in
// the graph and in `stored_plan`. The search goes on for better ones, whose failed tries leave other
// plans in the graph, so the last solution is the one in `stored_plan` and `Brel.stored_plan_length`.
bool subGoalSearch(const State& initial, const State& goal, const std::function<void()>& keep);

// Sets `Brel.dummy_fact`.
void set_dummy_fid();

}  // namespace korvex
