// The cost of making a fact true at a level, by choosing its best achiever and then those of the
// achiever's conditions (see evaluation.h). The achievers make up the relaxed plan in `Hvar`.
#pragma once

#include "localsearch/estimates/evaluation.h"

namespace korvex {

// Starts the relaxed plan of the next move.
void reset_relaxed_plan();

// Adds the action to the relaxed plan, unless it is there already, and says whether it did.
bool insert_action_inlist(int action);

// Counts what outlasts the action as achieved; its numeric effects go to the common level.
void relax_effects(int action);

// Achieves a fact or a comparison. The weight is that of the achiever alone: 1 plus its threats.
// `bound` is the level of the move being evaluated.
MoveCost compute_dg_facts_cost(int entry, int level, int bound);

// How many of the other unsupported facts the achievers behind entry `index` of `unsup_fact` would threaten.
int compute_constr_fact(int index);

}  // namespace korvex
