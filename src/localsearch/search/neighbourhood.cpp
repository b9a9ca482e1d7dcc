/*
 * Lists the candidate moves for one inconsistency and leaves their evaluation and application to
 * the caller. Each of the three entry points starts from an empty list and adds removals and
 * insertions through `offer`. For an unsupported fact the removals come first, and what they find
 * decides which insertions follow. The action sequence is not changed here, but an unneeded
 * precondition bit may be cleared and a threat leaves its list.
 */
#include "localsearch/search/neighbourhood.h"

#include "frontend/numeric/interference.h"
#include "localsearch/estimates/insertion_costs.h"
#include "localsearch/estimates/reachability.h"
#include "localsearch/graph/queries.h"
#include "localsearch/numeric/values.h"

namespace korvex {
namespace {

constexpr int kMaxNeighbourhood = 32767;
constexpr int kMaxTiedLevels = 4;

// Moves are added through this function alone, so the size limit holds for each kind of
// neighbourhood.
void offer(Neighbourhood& moves, const NeighbElement& move) {
  if (size_of(moves) == kMaxNeighbourhood) fail_on_full_table();
  moves.push_back(move);
}

void offer_removal(Neighbourhood& moves, const GraphLevel& level) {
  offer(moves, {level.action.position, level.level, MoveKind::Remove});
}

bool may_remove(const GraphLevel& level) { return level.has_action() && !is_tabu(level.action.position); }

bool may_insert(int action, int fact, int level) {
  return is_reachable_by(action, level) && can_achieve(action, fact) && !is_tabu(action);
}

// The first user from `level` up, once for each time point at which it needs the fact.
void offer_user_removal(Neighbourhood& moves, int fact, int level) {
  for (; level < Brel.curr_plan_length; ++level) {
    const GraphLevel& user = *vectlevel[level];
    if (may_remove(user)) {
      for_each_use(user, [&](int entry, TimePoint) {
        if (entry == fact) offer_removal(moves, user);
      });
    }
    // The list is empty on entry, so any move in it comes from this user. A tabu user is passed
    // over, and the scan goes on upwards only while the fact is still needed beyond it.
    if (!moves.empty() || !user.is_noop_needed(fact)) return;
  }
}

// The nearest action below `level` that blocks the fact, if the fact is true before it.
bool offer_blocker_removal(Neighbourhood& moves, int fact, int level) {
  while (--level >= 0) {
    const GraphLevel& blocker = *vectlevel[level];
    if (!blocker.is_mutex_with(fact)) continue;
    // If the fact is already false before the blocker, removing the blocker would not make it
    // true. No lower blocker is tried in either case.
    if (!blocker.is_true(fact) || !may_remove(blocker)) return false;
    offer_removal(moves, blocker);
    return true;
  }
  return false;
}

bool noop_can_pass(int fact, int level) { return level >= gft_conn[fact].level && !check_mutex_noop(fact, level); }

void offer_insertions_at(Neighbourhood& moves, int fact, int level) {
  for (const int action : gft_conn[fact].add_by) {
    if (may_insert(action, fact, level)) offer(moves, {action, level});
  }
}

// Before each action of the unbroken run below `level` that lets the fact pass.
void offer_earlier_insertions(Neighbourhood& moves, int fact, int level) {
  // The scan starts one level below the user, but a user at level 0 still gets insertions at level
  // 0.
  for (int below = std::max(level - 1, 0); below >= 0; --below) {
    if (!vectlevel[below]->has_action() || !noop_can_pass(fact, below)) return;
    for (const int action : gft_conn[fact].add_by) {
      // Inserting an action directly before the same action is not offered.
      if (action == vectlevel[below]->action.position || !may_insert(action, fact, below)) continue;
      offer(moves, {action, below});
      // The limit ends the scan of this level's achievers only. A lower level can still offer its
      // first permitted one.
      if (size_of(moves) > Brel.max_neighb_size) break;
    }
  }
}

// The levels from `highest` down to `lowest` at which the achiever is cheapest.
std::vector<int> best_levels(int action, int lowest, int highest) {
  std::vector<int> levels;
  MoveCost best = {kLargestFloat};
  for (int level = highest; level >= lowest && is_reachable_by(action, level); --level) {
    if (level < highest && !vectlevel[level]->has_action()) continue;
    const MoveCost cost = dg_insertion_action_cost(action, level, highest + 1);
    // A strictly cheaper level starts the list anew, and an equal one joins it. Costs 5, 3, 3, 4
    // from the top down leave the two levels of cost 3, the higher one first.
    if (is_cheaper(cost, best)) {
      best = cost;
      levels = {level};
    } else if (!is_cheaper(best, cost) && size_of(levels) < kMaxTiedLevels) {
      levels.push_back(level);
    }
  }
  return levels;
}

// Each achiever at its best levels. The one that the estimates favour comes last, so that it is
// evaluated first and bounds the others.
void choose_actions_dg_list(Neighbourhood& moves, int fact, int level) {
  // Going down stops at the first level that the fact cannot pass. From level 6, with 5 and 4
  // passable but not 3, `lowest` becomes 4.
  int lowest = level;
  while (lowest > 1 && noop_can_pass(fact, lowest - 1)) --lowest;
  const dg_inform estimate = get_dg_fact_cost(fact, level).inform;
  const int favourite = estimate.best_action;
  common_values = vectlevel[level]->values;

  for (const int action : gft_conn[fact].add_by) {
    if (!may_insert(action, fact, level)) continue;
    for (const int best : best_levels(action, lowest, level)) {
      // The favourite at `level` itself is held back here, since it is added at the end and would
      // otherwise be listed twice.
      if (action != favourite || best != level) offer(moves, {action, best});
    }
  }
  // There is no tabu test here, so the favourite can be offered even while the loop above has left
  // it out as tabu.
  if (estimate.has_achiever() && is_reachable_by(favourite, level) && can_achieve(favourite, fact)) {
    offer(moves, {favourite, level});
  }
}

const GraphLevel* end_producer_below(int fact, int level) {
  while (--level >= 0) {
    if (vectlevel[level]->adds_at_end(fact)) return vectlevel[level];
  }
  return nullptr;
}

// Gives null when only the goal level needs the fact, because the scan ends below
// `Brel.curr_plan_length`.
const GraphLevel* user_above(int fact, int level) {
  while (++level < Brel.curr_plan_length) {
    if (vectlevel[level]->is_used(fact)) return vectlevel[level];
  }
  return nullptr;
}

}  // namespace

Neighbourhood choose_actions(const Inconsistency& unsupported) {
  const int fact = unsupported.position;
  const int level = unsupported.level->level;
  Neighbourhood moves;
  offer_user_removal(moves, fact, level);
  // Blockers are considered only once a solution exists.
  const bool blocker_may_go = Brel.num_solutions != 0 && offer_blocker_removal(moves, fact, level);
  // No user can be removed and no blocker was offered, so the need for the fact is dropped and the
  // returned list is empty. The goal level is excluded, because goals must stay needed.
  if (moves.empty() && level < Brel.curr_plan_length) {
    clear_bit(unsupported.level->prec_vect, fact);
  } else if (builds_relaxed_plan()) {
    choose_actions_dg_list(moves, fact, level);
  } else {
    if (Brel.insert_at_fact_level) offer_insertions_at(moves, fact, level);
    if (!blocker_may_go) offer_earlier_insertions(moves, fact, level);
  }
  return moves;
}

Neighbourhood choose_actions_treated_fact(const Inconsistency& threat) {
  const int fact = threat.position;
  GraphLevel& level = *threat.level;
  // This comes before the tests so that the early returns also leave the threat off its list.
  // `threat` is not read after this call.
  remove_treated_noop(level, fact);
  if (!level.is_mutex_with(fact) || !level.is_true(fact) || !vectlevel[level.level + 1]->is_needed(fact)) return {};

  const GraphLevel* producer = end_producer_below(fact, level.level);
  const GraphLevel* user = user_above(fact, level.level);
  // If the fact is true again at its next user, the threat does no harm and no move is offered.
  if (!producer || !user || user->is_true(fact)) return {};
  Neighbourhood moves;
  offer_removal(moves, *producer);
  offer_removal(moves, level);
  offer_removal(moves, *user);
  return moves;
}

Neighbourhood choose_numeric_actions(const Inconsistency& unsupported) {
  const GraphLevel& level = *unsupported.level;
  Neighbourhood moves;
  for (const int action : create_neighborhood_for_compvar(unsupported.position, level.values)) {
    offer(moves, {action, level.level});
  }
  // The goal level has no action, so a false numeric goal can only be repaired by an insertion.
  if (level.has_action()) offer_removal(moves, level);
  return moves;
}

}  // namespace korvex
