/*
 * Keeps the no-op rows in step with the plan, one fact at a time. Truth travels upwards until a
 * level is found unchanged, and need travels down to a producer, a block or the bottom. Both
 * directions may put a level into `remove_act_chain`, but the removal itself is left to the
 * caller.
 */
#include "localsearch/graph/propagation.h"

#include <algorithm>

#include "localsearch/graph/inconsistencies.h"
#include "localsearch/graph/queries.h"
#include "localsearch/graph/weights.h"

namespace korvex {
namespace {

void assign_bit(BitSpan row, int bit, bool value) { value ? set_bit(row, bit) : clear_bit(row, bit); }

void remove_prec_act(GraphLevel& level) { push_unique(remove_act_chain, &level); }

// Whether the action has a numeric effect at its end, or is the only supporter of a needed fact.
bool is_still_useful(const GraphLevel& level) {
  const EfConn& action = gef_conn[level.action.position];
  bool useful = std::ranges::any_of(action.adds_end, is_numeric_entry);
  for_each_added_fact(
      action, [&](int fact) { useful = useful || (level.produces(fact) && is_true_critical(fact, level.level + 1)); });
  return useful;
}

void update_noop(GraphLevel& level, int fact) {
  const bool was_active = level.is_noop_active(fact);
  const bool active = level.adds_at_start(fact) || (level.is_true(fact) && !level.cuts(fact));
  // Stored before the usefulness test below. A newly active no-op gives the fact a second
  // supporter, so it no longer counts as critical and no longer justifies the action.
  assign_bit(level.noop_act_vect, fact, active);

  const bool doubles_an_add = !was_active && level.carries(fact) && level.adds_at_end(fact);
  if (doubles_an_add && !level.adds_at_start(fact) && !is_still_useful(level)) remove_prec_act(level);
}

void set_truth(GraphLevel& level, int fact, bool holds) {
  assign_bit(level.fact_vect, fact, holds);
  // Only facts that the level's action or the goals use are listed as unsupported, not those
  // merely carried through.
  if (level.is_used(fact)) holds ? remove_false_fact(level, fact) : insert_unsup_fact(level, fact);
  if (holds && level.cuts(fact) && !level.adds_at_start(fact)) update_mutex(level);
}

}  // namespace

void forward_noop_propagation(int fact, int level) {
  for (; level < Brel.curr_plan_length; ++level) {
    GraphLevel& here = *vectlevel[level];
    GraphLevel& above = *vectlevel[level + 1];
    update_noop(here, fact);
    const bool holds = here.carries(fact) || here.adds_at_end(fact);
    // The levels above see the fact through this one bit, so nothing changes there if it is the
    // same.
    if (holds == above.is_true(fact)) return;
    set_truth(above, fact, holds);
  }
}

void backward_precond_propagation(int fact, int level) {
  set_bit(vectlevel[level]->prec_vect, fact);
  while (level > 0) {
    GraphLevel& below = *vectlevel[--level];
    // For a need at level 5 and a producer at level 2, levels 4 and 3 get both bits and the walk
    // ends at 2. A no-op already needed means that an earlier walk has done the rest.
    if (below.is_noop_needed(fact) || below.produces(fact) || below.blocks(fact)) return;
    set_bit(below.noop_prec_act_vect, fact);
    set_bit(below.prec_vect, fact);
  }
}

void backward_precond_remotion(int fact, int level, bool gather_first) {
  for (bool gather = gather_first; !vectlevel[level]->is_used(fact) && !vectlevel[level]->is_noop_needed(fact);
       gather = true) {
    // Cleared before looking below, since `action_eff_cost` counts the needs of this level.
    // Otherwise the producer would still seem to serve the fact.
    clear_bit(vectlevel[level]->prec_vect, fact);
    if (level == 0) return;
    GraphLevel& below = *vectlevel[--level];
    if (gather && below.produces(fact) && action_eff_cost(below) == 0) remove_prec_act(below);
    if (!below.is_noop_needed(fact)) return;
    clear_bit(below.noop_prec_act_vect, fact);
  }
}

}  // namespace korvex
