/*
 * Carries out one move and brings all that depends on it up to date. The level's own bits change
 * first, then the truth of facts is carried up and the need for them down, then come the numeric
 * values and last the times, which read both. The walks may gather actions that have lost their
 * purpose in `remove_act_chain`, and these are removed in the same way after the move itself.
 */
#include "localsearch/graph/plan_changes.h"

#include <algorithm>
#include <cstdio>

#include "localsearch/graph/inconsistencies.h"
#include "localsearch/graph/level_values.h"
#include "localsearch/graph/propagation.h"
#include "localsearch/graph/timing.h"
#include "localsearch/graph/weights.h"
#include "localsearch/names.h"
#include "localsearch/trace/graph_dumps.h"

namespace korvex {
namespace {

// Visits the facts whose no-op the action decides: its effects, then what is mutex with it among the
// facts that are true at its level or needed above. This is the order of the list entries they cause.
template <class Visit>
void for_each_touched_fact(int action, const GraphLevel& level, Visit&& visit) {
  const EfConn& lists = gef_conn[action];
  for_each_fact({lists.special.adds_start, lists.special.dels_start, lists.dels_end, lists.adds_end}, visit);
  const ConstBitSpan mutex = EF_FT_mutex[action];
  // Reads the level above, so `level` must lie below the top one.
  const BitRow& needed_above = vectlevel[level.level + 1]->prec_vect;
  for (std::size_t i = 0; i < mutex.size(); ++i) {
    for_each_bit_of_word(i, mutex[i] & (level.fact_vect[i] | needed_above[i]), visit);
  }
}

bool traces_moves() { return traces_at(2) || (traces_at(1) && num_try > kStartUpStep); }

void trace_plan() {
  print_num_levels_and_actions();
  print_actions_in_subgraph();
}

GraphLevel& choose_level(int action, int wanted) {
  GraphLevel& level = *vectlevel[std::min(wanted, Brel.curr_plan_length)];
  if (!level.has_action()) return level.level == Brel.curr_plan_length ? up_vectlevel(level) : level;
  const int first_level = gef_conn[action].level;
  const int below = level.level - 1;
  // With an action on level 5, a free level 4 and a `first_level` of 2, level 4 is taken because 2
  // < 4. With a `first_level` of 4 a new level is made. For level 0 `below` is -1, and the
  // comparisons fail before it is used as an index.
  if (first_level >= 0 && first_level < below && !vectlevel[below]->has_action()) return *vectlevel[below];
  return up_vectlevel(level);
}

void place_action(int action, GraphLevel& level) {
  const EfConn& lists = gef_conn[action];
  // Set first, because `for_each_use` finds the conditions through the level's action. The bits
  // below are added and none is cleared, so the level has to be empty beforehand.
  level.action.position = action;
  for_each_fact({lists.special.adds_start}, [&](int fact) { set_bit(level.adds_start_vect, fact); });
  for_each_fact({lists.special.dels_start}, [&](int fact) { set_bit(level.dels_start_vect, fact); });
  for_each_fact({lists.adds_end}, [&](int fact) { set_bit(level.adds_end_vect, fact); });
  for_each_fact({lists.dels_end}, [&](int fact) { set_bit(level.dels_end_vect, fact); });
  for_each_use(level, [&](int entry, TimePoint) {
    if (!is_numeric_entry(entry)) set_bit(level.used_vect, entry);
  });
}

// The level's new action stands in the way of a needed no-op. That is a threat when the fact is true,
// unless the action only borrows it from its start to its end.
void block_needed_noop(GraphLevel& level, int fact) {
  if (level.is_true(fact) && !(level.deletes_at_start(fact) && level.adds_at_end(fact))) {
    insert_treated_fact(level, fact);
    if (!level.adds_at_start(fact) && !level.deletes_at_start(fact) && !level.deletes_at_end(fact)) update_mutex(level);
  }
  // The bit must go before the walk, which stops at once while the no-op counts as needed. If the
  // new action uses the fact itself, `used_vect` keeps the need alive at this level.
  clear_bit(level.noop_prec_act_vect, fact);
  backward_precond_remotion(fact, level.level, true);
}

void report_early_condition(const GraphLevel& level, int fact, TimePoint point) {
  // Indexed by the value of `point`, so the order must match that of `TimePoint`.
  constexpr const char* kLabels[] = {"fact_pos", "fact_OVERALL_pos", "fact_AT_END__pos"};
  printf("\n Error %s %d fact_lev %d, act_pos %d level %d ", kLabels[static_cast<int>(point)], fact,
         gft_conn[fact].level, level.action.position, level.level);
}

void insert_action_in_vectlevel(int action, int wanted_level) {
  GraphLevel& level = choose_level(action, wanted_level);
  if (traces_moves()) {
    printf("\n\n*** INSERT ACTION: level %d   action : %s", level.level, print_op_name_string(action).c_str());
    if (Brel.info_search == 1) printf("  num_try %d", num_try);
  }
  ++Brel.num_actions;
  Brel.total_cost += get_action_cost(action);
  tabu_step[action] = num_try;

  // Comes before the walks, which ask the level what its action adds, deletes, blocks and uses.
  place_action(action, level);
  for_each_touched_fact(action, level, [&](int fact) {
    if (level.is_noop_needed(fact) && level.blocks(fact)) block_needed_noop(level, fact);
    forward_noop_propagation(fact, level.level);
  });
  for_each_use(level, [&](int entry, TimePoint point) {
    if (is_numeric_entry(entry)) return;
    if (gft_conn[entry].level > level.level) report_early_condition(level, entry, point);
    backward_precond_propagation(entry, level.level);
  });
  list_unsupported_facts(level);
  propagate_cvars(level.level);
  // Needs the truth of the conditions and the values settled, since a start time depends on the
  // facts and a duration may depend on the values.
  insert_time(level);

  if (Brel.weight_time != 0) get_total_time_plan();
  graph_hooks.action_inserted(level);
  if (traces_at(5)) trace_plan();
}

// A condition that is needed above as well is about to be needed through its no-op, so it stays.
void release_conditions(GraphLevel& level, bool propagation) {
  const GraphLevel& above = *vectlevel[level.level + 1];
  for_each_use(level, [&](int entry, TimePoint) {
    if (is_numeric_entry(entry)) return;
    // Cleared before the need is withdrawn, or `backward_precond_remotion` would still find the
    // fact in use and stop.
    clear_bit(level.used_vect, entry);
    remove_false_fact(level, entry);
    if (!above.is_needed(entry)) backward_precond_remotion(entry, level.level, propagation);
  });
}

void remove_threats(GraphLevel& level) {
  // Runs from the back, so that dropping an entry does not shift those still to be visited.
  for (int index = size_of(treated_c_l) - 1; index >= 0; --index) {
    if (treated_c_l[index].level == &level) remove_treated_noop(level, treated_c_l[index].position);
  }
}

void remove_action_from_vectlevel(GraphLevel& level, bool propagation) {
  // Kept because `clear_action` wipes it from the level while the later steps still need to know
  // which action left.
  const int action = level.action.position;
  if (traces_moves()) {
    printf("\n\n*** REMOVE ACTION: level %d   action: %s", level.level, print_op_name_string(action).c_str());
  }
  --Brel.num_actions;
  Brel.total_cost -= get_action_cost(action);
  tabu_step[action] = num_try;

  release_conditions(level, propagation);
  remove_threats(level);
  // Like the two calls before it, this reads the action and its effects from the level, so it has
  // to precede `clear_action`.
  forget_time(level);
  level.clear_action();
  const GraphLevel& above = *vectlevel[level.level + 1];
  for_each_touched_fact(action, level, [&](int fact) {
    // The action may have produced or blocked the fact, which ended the need at this level. With
    // it gone, the need is carried on down through the no-op.
    if (above.is_needed(fact)) backward_precond_propagation(fact, above.level);
    forward_noop_propagation(fact, level.level);
  });
  propagate_cvars(level.level);
  update_time(level, action);

  graph_hooks.level_emptied(level);
  if (traces_at(5) && num_try > 0) trace_plan();
}

// Each removal may gather further actions.
void remove_gathered_actions() {
  if (traces_at(2) && num_try > 0 && !remove_act_chain.empty()) printf("\nxXx Remove action in precondition chain:");
  if (num_try <= 1) return;
  // Goes by index because a removal can append to the list and so invalidate iterators.
  // `push_unique` keeps a level from being listed twice.
  for (std::size_t i = 0; i < remove_act_chain.size(); ++i) remove_action_from_vectlevel(*remove_act_chain[i], true);
}

}  // namespace

void insert_remove_action(int action, int level, MoveKind kind, bool propagation) {
  // Must precede the move, whose walks fill the list.
  remove_act_chain.clear();
  if (kind == MoveKind::Insert) {
    // An insertion accepts a level beyond the top and cuts it down, whereas a removal uses `level`
    // directly as an index.
    insert_action_in_vectlevel(action, level);
  } else if (action != kNoAction && vectlevel[level]->action.position == action) {
    remove_action_from_vectlevel(*vectlevel[level], propagation);
  }
  remove_gathered_actions();
  if (traces_at(5)) {
    printf("\nUNSUP FACTS");
    print_unsup_fact_vect();
    print_unsup_num_facts();
  }
}

}  // namespace korvex
