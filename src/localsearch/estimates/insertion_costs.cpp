/*
 * Scores a single action, as a move or as an achiever, from its own fact lists and the bit rows of
 * one level. The counts are popcounts of list words against row words, weighted and summed, with a
 * tabu penalty on top. For levels above the move being evaluated, the helpers read the rows in
 * `Hvar` that `remove_temp_action` fills, so that call must come first. The reachability variant
 * replaces the count of false conditions by estimates of what it takes to reach them.
 */
#include "localsearch/estimates/insertion_costs.h"

#include <bit>
#include <cstdio>

#include "localsearch/estimates/reachability.h"
#include "localsearch/graph/queries.h"
#include "localsearch/graph/timing.h"
#include "localsearch/names.h"
#include "localsearch/numeric/values.h"

namespace korvex {
namespace {

// How many facts of a packed list are in the row whose words `word_at` gives.
template <class WordAt>
int count_packed(const std::vector<PackedWord>& list, const WordAt& word_at) {
  // Only words in which the list has a fact are visited, and `word_at` may compute its word on the
  // fly. A mask 0110 against a word 0011 counts 1.
  int count = 0;
  for (const auto& [index, mask] : list) count += std::popcount(mask & word_at(index));
  return count;
}

// The mutex facts of an action are a full row and not a packed list, so `word_at` is called for
// each word of it.
template <class WordAt>
int count_mutex_facts(int action, const WordAt& word_at) {
  const ConstBitSpan mutex = EF_FT_mutex[action];
  int count = 0;
  for (std::size_t i = 0; i < mutex.size(); ++i) count += std::popcount(mutex[i] & word_at(i));
  return count;
}

// An action inserted at the goal level has that level above it.
int level_above(int level) { return std::min(level + 1, Brel.curr_plan_length); }

// The lost facts are masked out last, so a fact that stands in both rows of `Hvar` counts as
// false.
BitWord true_after_removal(const GraphLevel& level, std::size_t i) {
  return (level.fact_vect[i] | Hvar.new_true_facts[i]) & ~Hvar.new_false_facts[i];
}

// The complement also sets bits that stand for no condition, but the list's mask drops them.
int count_false_start_conditions(int action, const GraphLevel& level) {
  return count_packed(packed_lists[action].pcs_start, [&](std::size_t i) { return ~level.fact_vect[i]; });
}

// Above `bound` the level's own row is out of date, so the start conditions are tested against the
// predicted row. Up to `bound` the graph can be asked directly, which also covers the numeric
// conditions and those at the end.
int count_false_conditions(int action, const GraphLevel& level, int bound) {
  if (bound < level.level) {
    return count_packed(packed_lists[action].pcs_start, [&](std::size_t i) { return ~true_after_removal(level, i); });
  }
  int count = 0;
  for_each_open_condition(gef_conn[action], [&](int entry, TimePoint point) {
    const bool in_common_level = is_numeric_entry(entry) && point != TimePoint::End;
    count += !(in_common_level ? is_num_prec_satisfied_in_common_level(entry) : fact_is_supported(entry, level.level));
  });
  return count;
}

// Above `bound` a fact is threatened only if the level needs it and it would still be true after
// the removal. Up to `bound` the graph's own count serves.
int count_threats(int action, const GraphLevel& level, int bound) {
  if (bound >= level.level) return count_mutex_action(action, level.level);
  return count_mutex_facts(action, [&](std::size_t i) { return level.prec_vect[i] & true_after_removal(level, i); });
}

// The needed facts that would owe their truth to the action.
int count_served_facts(int action, int level, int bound) {
  // At `bound` and above it, a critical fact that is true now but lost by the removal counts as
  // well, since the achiever would restore it.
  const int above = level_above(level);
  int count = count_packed(packed_lists[action].adds_end, [&](std::size_t i) {
    return false_crit_word(above, i) | (bound > level ? 0 : true_crit_word(above, i) & Hvar.new_false_facts[i]);
  });
  // Facts added at the start count only below the move's level, and only if the action does not
  // delete them again at its end.
  if (bound <= level) return count;
  for_each_fact({gef_conn[action].special.adds_start}, [&](int fact) {
    count += is_false_critical(fact, above) && !contains(gef_conn[action].dels_end, fact);
  });
  return count;
}

// With heuristic 0 a removal weighs each lost fact by its needs: one with three needs adds 3,
// where the other heuristics add 1.
int count_critical_effects(const NeighbElement& move) {
  const int above = level_above(move.level);
  const std::vector<PackedWord>& adds = packed_lists[move.action].adds_end;
  if (!move.is_removal()) return count_packed(adds, [&](std::size_t i) { return false_crit_word(above, i); });
  if (Brel.heuristic != 0) return count_packed(adds, [&](std::size_t i) { return true_crit_word(above, i); });
  int needs = 0;
  for_each_fact({gef_conn[move.action].adds_end}, [&](int fact) {
    if (is_true_critical(fact, above)) needs += count_needs(fact, above);
  });
  return needs;
}

// Weighs a count, which is not made when its weight is 0.
template <class Count>
float weighted(float weight, const Count& count) {
  return weight == 0 ? 0 : weight * static_cast<float>(count());
}

// Times are not summed even when the rest is, so facts reached side by side cost only the latest
// time. For estimates of 2 actions at cost 3 and 4 actions at cost 1, the sum gives 6 and 4, the
// maximum 4 and 3, taken from different facts.
void add_estimate(MoveCost& total, const dg_inform& inform) {
  if (Brel.heuristic == kSumEvaluation) {
    total.weight += static_cast<float>(inform.num_actions);
    total.act_cost += inform.cost;
  } else {
    raise_to(total.weight, inform.num_actions);
    raise_to(total.act_cost, inform.cost);
  }
  raise_to(total.act_time, inform.duration);
}

// Facts that the relaxed plan already holds are free. One unreachable condition makes the whole
// action unreachable, whatever the others cost.
MoveCost estimate_conditions(int action, const GraphLevel& level) {
  MoveCost total;
  bool reachable = true;
  for_each_open_condition(gef_conn[action], [&](int entry, TimePoint point) {
    if (is_numeric_entry(entry)) {
      if (is_num_prec_satisfied_in_common_level(entry)) return;
      ++total.weight;
      // A numeric condition has no estimate by fact, so an unsatisfied one counts as one action of
      // cost 1.
      ++total.act_cost;
    } else if (level.is_true(entry)) {
      if (point == TimePoint::OverAll) raise_to(total.act_time, fact_time(entry, level.level));
    } else if (!Hvar.is_relaxed(entry)) {
      // The fact is false at this level, so the estimate is sought from the level below. For level
      // 0 that is -1, which leads to the estimates from the initial state.
      const dg_inform inform = get_dg_fact_cost(entry, level.level - 1).inform;
      reachable &= inform.best_action != kUnreachableAction;
      add_estimate(total, inform);
    }
  });
  return reachable ? total : kUnreachableMove;
}

}  // namespace

bool is_insertable(int action) { return !gop_conn[gef_conn[action].op].is_timed_literal(); }

// Does not check that the action adds the fact; callers take it from the fact's achievers. One
// that adds the fact at its start and deletes it at its end is refused, unless it adds it again at
// the end.
bool can_achieve(int action, int fact) {
  const EfConn& lists = gef_conn[action];
  return is_insertable(action) && (!contains(lists.dels_end, fact) || contains(lists.adds_end, fact));
}

// With a tabu length of 5, an action whose step is 10 is barred up to try 14 and free at 15. A
// step later than `num_try` gives a negative age and bars nothing.
bool is_tabu(int action) {
  const int age = num_try - tabu_step[action];
  return Brel.tabu_mode == kTabuForbids && age >= 0 && age < Brel.tabu_length;
}

// The penalty fades with age: for a length of 5 and a factor of 0.5 it is 2 at age 1 and 0.5 at
// age 4. Age 0 costs nothing.
float tabu_penalty(int action) {
  const int age = num_try - tabu_step[action];
  if (Brel.tabu_mode != kTabuPenalises || age <= 0 || age >= Brel.tabu_length) return 0;
  return Brel.tabu_penalty * static_cast<float>(Brel.tabu_length - age);
}

// A fact deleted at the start but added at the end is not regained, as the action left it true.
// The rows keep their values until the next call, so they fit only the level passed last.
void remove_temp_action(const GraphLevel& level) {
  for (std::size_t i = 0; i < level.fact_vect.size(); ++i) {
    Hvar.new_true_facts[i] = level.dels_end_vect[i] | (level.dels_start_vect[i] & ~level.adds_end_vect[i]) |
                             (level.fact_vect[i] & ~level.noop_act_vect[i]);
    Hvar.new_false_facts[i] = level.adds_end_vect[i] | level.adds_start_vect[i];
  }
}

MoveCost fast_action_cost(const NeighbElement& move) {
  const GraphLevel& level = *vectlevel[move.level];
  const PartWeights weights = part_weights(move.kind);
  const int conditions = weights.prec == 0 ? 0 : count_false_start_conditions(move.action, level);
  const int threats = conditions + count_mutex_facts(move.action, [&](std::size_t i) {
                        return level.noop_act_vect[i] & level.noop_prec_act_vect[i];
                      });
  const int effects = weights.effect == 0 ? 0 : count_critical_effects(move);
  const float value = weights.prec * static_cast<float>(conditions) + weights.mutex * static_cast<float>(threats) +
                      weights.effect * static_cast<float>(effects) + tabu_penalty(move.action);
  if (traces_at(3)) {
    std::printf("\nFAST_COST  Act: %s, level %d\n  Num. P: %d  ME: %d  Add-E: %d\n -> tot %f",
                print_op_name_string(move.action).c_str(), move.level, conditions, threats, effects, value);
  }
  return {.weight = value};
}

// The cost and time are the action's own; what its false conditions would cost shows only in the
// weight, as a count.
MoveCost fast_insertion_action_cost(int action, int level, int bound) {
  const GraphLevel& place = *vectlevel[level];
  const float value = weighted(Brel.ins_weight_prec, [&] { return count_false_conditions(action, place, bound); }) +
                      weighted(Brel.ins_weight_mutex, [&] { return count_threats(action, place, bound); }) +
                      weighted(Brel.ins_weight_effect, [&] { return count_served_facts(action, level, bound); });
  return {value + tabu_penalty(action), get_action_cost(action), get_action_time(action, level)};
}

// The 1 in the sum stands for the action itself: conditions of weight 3 and one threat, both
// weighted 1, give 5 without effects or tabu.
MoveCost dg_insertion_action_cost(int action, int level, int bound) {
  const MoveCost conditions = Brel.ins_weight_prec == 0 ? MoveCost{} : estimate_conditions(action, *vectlevel[level]);
  // Leaves before the threats and effects are counted. With a condition weight of 0 nothing was
  // estimated, so no action is refused here.
  if (conditions.weight >= kUnreachableCost) return kUnreachableMove;
  const float threats = weighted(Brel.ins_weight_mutex, [&] { return count_mutex_noop_at_start(action, level); });
  const float effects = weighted(Brel.ins_weight_effect, [&] { return count_served_facts(action, level, bound); });
  const float value = Brel.ins_weight_prec * conditions.weight + threats + effects + tabu_penalty(action) + 1;
  if (traces_at(5)) {
    std::printf("\n >>> DG_INSERTION  Act: %s, level %d \n Num. P: %.2f\n  M.E.: %.2f    Add-E: %.2f,   -> tot %f\n",
                print_op_name_string(action).c_str(), level, conditions.weight, threats, effects, value);
  }
  return {value, conditions.act_cost + get_action_cost(action), conditions.act_time + get_action_time(action, 0)};
}

}  // namespace korvex
