/*
 * Prices a fact or comparison that has to be made true, by recursion over achievers.
 * compute_dg_facts_cost picks the cheapest usable action, use_achiever charges its threats, and
 * achieve_conditions comes back through expand_condition for conditions still to be reached. The
 * returned MoveCost describes one achiever, while running totals in `Hvar` grow over the whole
 * evaluation and decide when it stops, so reset_relaxed_plan has to run before the next one.
 * compute_constr_fact stands apart: it follows the stored reachability estimates and counts
 * threatened facts.
 */
#include "localsearch/estimates/relaxed_costs.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "frontend/numeric/interference.h"
#include "localsearch/estimates/insertion_costs.h"
#include "localsearch/estimates/reachability.h"
#include "localsearch/graph/inconsistencies.h"
#include "localsearch/graph/queries.h"
#include "localsearch/graph/timing.h"
#include "localsearch/names.h"
#include "localsearch/numeric/values.h"

namespace korvex {
namespace {

// Without a relaxed plan nothing else keeps a condition from being expanded again and again. One that
// is still being expanded costs nothing, which ends cycles.
std::unordered_map<int, MoveCost> expanded_conditions;

// Stops the evaluation once it can no longer beat the bound in any respect that counts.
bool must_stop() {
  const MoveCost& bound = Hvar.bound;
  // The weight must be above the bound, and cost and time at or above theirs unless `Brel` gives
  // them no weight. With a bound of weight 3 and cost 10, and time not counting, weight 4 and cost
  // 10 stop the evaluation, while cost 9 lets it go on.
  if (!Hvar.stopped && Hvar.weight_facts_define_cost > bound.weight &&
      (Brel.weight_cost <= 0 || Hvar.relaxed_cost >= bound.act_cost) &&
      (Brel.weight_time <= 0 || Hvar.relaxed_time >= bound.act_time)) {
    if (traces_at(4)) std::printf("\n Stop compute_dg_cost ");
    // The flag stays set until reset_relaxed_plan, which lets the callers up the recursion unwind
    // too.
    Hvar.stopped = true;
  }
  return Hvar.stopped;
}

struct Achiever {
  int action = kNoAction;
  MoveCost cost = {kLargestFloat};

  // Says whether no later offer can be better.
  bool consider(int other, const MoveCost& other_cost) {
    if (is_cheaper(other_cost, cost)) *this = {other, other_cost};
    return cost.weight <= 0;
  }
};

// The action whose removal is evaluated gives way to another achiever, but not to one that cannot be
// used here: then it is the only way, and its removal must show what it costs.
template <class IsUsable>
bool has_other_achiever(const std::vector<int>& candidates, IsUsable&& is_usable) {
  return std::ranges::any_of(candidates,
                             [&](int action) { return action != Hvar.removed_action && is_usable(action); });
}

// Candidates depend on the numeric values stored at `level`, not on those of the common level.
// Unlike for facts, the removed action gets no extra weight when it is the only choice.
int choose_best_action_for_unsup_num_fact(int comparison, int level, int bound) {
  const std::vector<int> candidates = create_neighborhood_for_compvar(comparison, vectlevel[level]->values);
  const auto cost_of = Brel.heuristic >= kSumEvaluation ? dg_insertion_action_cost : fast_insertion_action_cost;
  const auto is_usable = [&](int action) { return is_reachable_by(action, level); };
  Achiever best;
  for (const int action : candidates) {
    if (!is_usable(action)) continue;
    if (action == Hvar.removed_action && has_other_achiever(candidates, is_usable)) continue;
    if (best.consider(action, cost_of(action, level, bound))) break;
  }
  return best.action;
}

int choose_best_achiever(int fact, int level, int bound) {
  const std::vector<int>& candidates = gft_conn[fact].add_by;
  const auto is_usable = [&](int action) {
    return (Brel.verify_af || is_reachable_by(action, level)) && can_achieve(action, fact);
  };
  Achiever best;
  for (const int action : candidates) {
    if (!is_usable(action)) continue;
    const bool undoes_move = action == Hvar.removed_action;
    // The removed action is passed over only when time has no weight and another achiever is
    // usable. Otherwise it competes one unit dearer: an estimate of 0 becomes 1, so it cannot end
    // the search as a free offer.
    if (undoes_move && Brel.weight_time <= 0 && has_other_achiever(candidates, is_usable)) continue;
    MoveCost cost = dg_insertion_action_cost(action, level, bound);
    if (undoes_move) ++cost.weight;
    if (best.consider(action, cost)) break;
  }
  return best.action;
}

MoveCost expand_condition(int entry, int level, int bound) {
  if (builds_relaxed_plan()) return compute_dg_facts_cost(entry, level, bound);
  // The key is the entry alone, so the first level at which a condition is expanded settles its
  // cost for the rest of the evaluation.
  const auto [known, is_new] = expanded_conditions.try_emplace(entry);
  if (!is_new) return known->second;
  const MoveCost cost = compute_dg_facts_cost(entry, level, bound);
  // The recursion may have added entries and rehashed the map, which invalidates `known`, so the
  // entry is looked up again.
  return expanded_conditions[entry] = cost;
}

void add_condition_cost(MoveCost& total, const MoveCost& part) {
  // An unreachable part stays out of this total; compute_dg_facts_cost has already put it into
  // `Hvar.weight_facts_define_cost`.
  if (part.weight >= kUnreachableCost) return;
  // Parts of weight 2 and 3 give 5 as a sum and 3 otherwise, where the dearest condition stands
  // for all.
  if (Brel.heuristic == kSumEvaluation) {
    total = {total.weight + part.weight, total.act_cost + part.act_cost, total.act_time + part.act_time};
    return;
  }
  raise_to(total.weight, part.weight);
  raise_to(total.act_time, part.act_time);
  // With a relaxed plan, insert_action_inlist sums the cost in `Hvar.relaxed_cost`, once for each
  // action.
  if (!builds_relaxed_plan()) raise_to(total.act_cost, part.act_cost);
}

// `lead` is how long after the achiever's start the condition is needed.
void achieve_condition(int entry, int level, int bound, float lead, MoveCost& total) {
  // Numeric effects of achievers chosen earlier may already have changed the common level.
  if (is_numeric_entry(entry)) {
    if (!is_num_prec_satisfied_in_common_level(entry)) add_condition_cost(total, expand_condition(entry, level, bound));
  } else if (gft_conn[entry].level > level) {
    return;
  } else if (vectlevel[level]->is_true(entry)) {
    if (Brel.temporal) raise_to(total.act_time, fact_time(entry, level));
  } else if (Hvar.is_relaxed(entry)) {
    raise_to(total.act_time, Hvar.time_of(entry) - lead);
  } else {
    add_condition_cost(total, expand_condition(entry, level, bound));
  }
}

// The cost and the end of the achiever, with all that its conditions need.
MoveCost achieve_conditions(int action, int level, int bound) {
  const EfConn& lists = gef_conn[action];
  const float duration = get_action_time(action, level);
  const TimePoint counted_before = Brel.advanced_temporal_setting > 0 ? TimePoint::Start : TimePoint::End;
  MoveCost total;
  for (const TimePoint point : kTimePoints) {
    // By default the duration joins just before the at-end conditions, on top of the time when the
    // earlier ones are met: ready at 6 with a duration of 4 gives 10.
    if (point == counted_before) {
      total.act_cost += get_action_cost(action);
      total.act_time += duration;
    }
    for (const int entry : conditions_at(lists, point)) {
      // What the action adds at its own start serves its over-all and at-end conditions, so only
      // an at-start condition needs another achiever for it.
      if (Hvar.stopped || (point != TimePoint::Start && contains(lists.special.adds_start, entry))) continue;
      achieve_condition(entry, level, bound, point == TimePoint::End ? duration : 0, total);
      raise_to(Hvar.relaxed_time, total.act_time);
    }
  }
  // Needed when no condition follows the adding of the duration, for the loop then never records
  // it.
  raise_to(Hvar.relaxed_time, total.act_time);
  return total;
}

// Leaves out what the action adds at start but deletes at end. A fact added at both points is
// visited twice, the start first.
template <class Visit>
void for_each_lasting_add(const EfConn& action, Visit&& visit) {
  for (const int entry : action.special.adds_start) {
    if (!contains(action.dels_end, entry)) visit(entry, TimePoint::Start);
  }
  for (const int entry : action.adds_end) visit(entry, TimePoint::End);
}

void time_effects(int action, float start, float duration) {
  for_each_lasting_add(gef_conn[action], [&](int entry, TimePoint point) {
    if (is_numeric_entry(entry) || Hvar.time_of(entry) != 0) return;
    Hvar.timed_facts.insert(entry);
    Hvar.fact_time[entry] = start + (point == TimePoint::End ? duration : 0);
  });
}

MoveCost use_achiever(int entry, int action, int level, int bound) {
  const auto threats = static_cast<float>(count_mutex_noop_at_start(action, level));
  // With 2 threats the running weight grows by 2, or by 4 for the removed action; the weight
  // returned below is 3 either way, unless the evaluation stops.
  Hvar.weight_facts_define_cost += threats + (action == Hvar.removed_action ? 2.0F : 0.0F);
  // The action is listed before its conditions are expanded, so a cycle that leads back to it ends
  // here.
  if (builds_relaxed_plan() && !insert_action_inlist(action)) {
    ++Hvar.weight_facts_define_cost;
    return {.weight = 1};
  }
  const MoveCost conditions = achieve_conditions(action, level, bound);
  if (builds_relaxed_plan()) {
    time_effects(action, conditions.act_time, get_action_time(action, level));
    // Relaxed only after the conditions are dealt with; earlier, the action could support its own
    // conditions.
    relax_effects(action);
  }
  if (traces_at(4)) {
    std::printf(
        "\n\n ||| END DG_COST  Fact %s, position %d, level %d\n  total %f PREC %.2f ME %.2f act_cost %.2f act_time %.2f"
        " -- Hvar.weight_facts_define_cost %.2f",
        print_ft_name_string(entry).c_str(), entry, level, threats + 1, conditions.weight, threats, conditions.act_cost,
        conditions.act_time, Hvar.weight_facts_define_cost);
  }
  return {must_stop() ? 0 : threats + 1, conditions.act_cost, conditions.act_time};
}

// Each achiever adds the other unsupported facts it is mutex with, from its own level upwards. A
// fact threatened by two achievers counts twice.
int count_conflicts(int index, int fact, int level, NumberSet& counted) {
  const auto [inform, from] = get_dg_fact_cost(fact, level);
  // `counted` admits an achiever once, which also ends the recursion on cyclic conditions.
  if (!inform.has_achiever() || !counted.insert(inform.best_action)) return 0;
  int conflicts = 0;
  for (int other = 0; other < size_of(unsup_fact); ++other) {
    const Inconsistency& entry = unsup_fact[other];
    conflicts +=
        other != index && entry.level->level >= from && test_bit(EF_FT_mutex[inform.best_action], entry.position);
  }
  const int achiever_level = from;
  for_each_open_condition(gef_conn[inform.best_action], [&](int entry, TimePoint) {
    if (is_numeric_entry(entry) || vectlevel[achiever_level]->is_true(entry)) return;
    conflicts += count_conflicts(index, entry, achiever_level, counted);
  });
  return conflicts;
}

}  // namespace

void reset_relaxed_plan() {
  Hvar.stopped = false;
  Hvar.weight_facts_define_cost = Hvar.relaxed_cost = Hvar.relaxed_time = 0;
  Hvar.timed_facts.clear();
  if (builds_relaxed_plan()) {
    Hvar.relaxed_facts.clear();
    Hvar.relaxed_actions.clear();
    Hvar.num_relaxed_actions = 0;
  } else {
    // The remembered costs depend on the bound and the removed action of one move, so they must
    // not outlive it.
    expanded_conditions.clear();
  }
}

bool insert_action_inlist(int action) {
  if (!Hvar.relaxed_actions.insert(action)) return false;
  ++Hvar.num_relaxed_actions;
  Hvar.relaxed_cost += get_action_cost(action);
  return true;
}

void relax_effects(int action) {
  for_each_lasting_add(gef_conn[action], [](int entry, TimePoint) {
    if (is_numeric_entry(entry)) {
      apply_numeric_effect_in_common_level(entry);
    } else {
      Hvar.relaxed_facts.insert(entry);
    }
  });
}

MoveCost compute_dg_facts_cost(int entry, int level, int bound) {
  // The zero cost after a stop is no estimate; `Hvar.stopped` tells the two apart.
  if (must_stop()) return {};
  if (traces_at(4)) {
    std::printf("\n ||||| DG_COST  Fact %s, position %d, level %d\n", print_ft_name_string(entry).c_str(), entry,
                level);
  }
  if (entry == Hvar.repaired_fact) {
    Hvar.weight_facts_define_cost = Hvar.relaxed_cost = Hvar.relaxed_time = kUnreachableCost;
    return kUnreachableMove;
  }
  if (level < 1) return {};
  // The search goes down a level per step until it reaches the move's level, then stays there:
  // from level 5 with bound 3 it looks at 4, 3, 3.
  const int search_level = bound < level ? level - 1 : level;

  if (is_numeric_entry(entry)) {
    ++Hvar.weight_facts_define_cost;
    const int action = choose_best_action_for_unsup_num_fact(entry, search_level, bound);
    // A comparison without a candidate adds only the 1 above, while a fact without an achiever
    // makes the running weight unreachable.
    return action == kNoAction ? MoveCost{} : use_achiever(entry, action, search_level, bound);
  }
  const int action = choose_best_achiever(entry, search_level, bound);
  if (action != kNoAction) return use_achiever(entry, action, search_level, bound);
  Hvar.weight_facts_define_cost = kUnreachableCost;
  return kUnreachableMove;
}

int compute_constr_fact(int index) {
  static NumberSet counted;
  // The static set still holds the achievers of the previous call, which would otherwise count as
  // 0 now.
  counted.clear();
  return count_conflicts(index, unsup_fact[index].position, unsup_fact[index].level->level - 1, counted);
}

}  // namespace korvex
