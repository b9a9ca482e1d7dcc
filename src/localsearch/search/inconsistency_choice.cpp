/*
 * Carries out one repair per call. When nothing is inconsistent and a better plan is wanted,
 * `choose_act_fa` first breaks the plan up; then it picks a threat, an unsupported fact or a false
 * comparison and hands it to the repair functions. Threats are drawn at random, while
 * `Brel.inc_choice` decides which unsupported entry is taken. The choosers read the global lists
 * directly and need them non-empty, which the tests in `choose_act_fa` see to. Between tries,
 * `set_heuristic_parameters` may change that mode.
 */
#include "localsearch/search/inconsistency_choice.h"

#include <cmath>
#include <span>
#include <tuple>

#include "localsearch/estimates/reachability.h"
#include "localsearch/estimates/relaxed_costs.h"
#include "localsearch/graph/inconsistencies.h"
#include "localsearch/search/chance.h"
#include "localsearch/search/removal_moves.h"
#include "localsearch/search/repairs.h"
#include "localsearch/trace/graph_dumps.h"

namespace korvex {
namespace {

// Values of `Brel.inc_choice`.
constexpr int kRandomChoice = 1;
constexpr int kLowestLevel = 2;
constexpr int kHighestLevel = 3;
constexpr int kLowestCost = 4;
constexpr int kHighestCost = 5;
constexpr int kLowestLevelThenCost = 21;
constexpr int kLowestLevelThenMostConflicts = 22;
constexpr int kLowestLevelThenFewestConflicts = 23;

constexpr int kTriesBeforeModeChange = 3;

float cost_of(const Inconsistency& entry) {
  return get_dg_fact_cost(entry.position, entry.level->level - 1).inform.weighted_cost();
}

// The entry with the least key, scanning from the last. `replaces_on_tie` decides between equals.
template <class Key>
int least_entry(std::span<const Inconsistency> list, const Key& key_of, bool (*replaces_on_tie)()) {
  // The list must not be empty, since the scan starts by reading its last entry.
  int choice = size_of(list) - 1;
  auto least = key_of(choice);
  for (int index = choice - 1; index >= 0; --index) {
    const auto key = key_of(index);
    // With a random bit for ties, equal keys are not equally likely to win. If the bit is even,
    // three equal keys at 2, 1 and 0 give index 0 half of the time and the other two a quarter
    // each.
    if (key < least || (key == least && replaces_on_tie())) {
      least = key;
      choice = index;
    }
  }
  return choice;
}

int lowest_entry(std::span<const Inconsistency> list) {
  return least_entry(
      list, [&](int index) { return list[index].level->level; }, random_bit);
}

// Entries at level 0 leave the choice as it is.
int highest_entry(std::span<const Inconsistency> list, int choice) {
  // Negated levels make the least key the highest level. Ties keep the later entry, so levels 3,
  // 0, 3 give index 2.
  const int highest = least_entry(
      list, [&](int index) { return -list[index].level->level; }, [] { return false; });
  return list[highest].level->level > 0 ? highest : choice;
}

// Any entry may take the place of a dearer one, by a random bit.
int dearest_unsup_fact(int choice) {
  float highest = 0;
  for (int index = size_of(unsup_fact) - 1; index >= 0; --index) {
    const float cost = cost_of(unsup_fact[index]);
    // The bar can fall as well as rise. With costs 5, 2, 9 the scan takes 9 first, a set bit may
    // replace it by 2, and then 5 wins because it exceeds 2.
    if (cost > highest || random_bit()) {
      highest = cost;
      choice = index;
    }
  }
  return choice;
}

// The lowest level comes first, then the conflicts times `conflict_sign`, then the cost.
int lowest_unsup_fact_by_cost(int conflict_sign, bool (*replaces_on_tie)()) {
  const auto key_of = [&](int index) {
    const Inconsistency& entry = unsup_fact[index];
    // Sign 0 skips the conflict count altogether. Sign -1 turns 4 and 1 conflicts into -4 and -1,
    // so the entry with more conflicts has the lesser key.
    const int conflicts = conflict_sign == 0 ? 0 : conflict_sign * compute_constr_fact(index);
    return std::tuple(entry.level->level, conflicts, cost_of(entry));
  };
  return least_entry(unsup_fact, key_of, replaces_on_tie);
}

// Uses up a random bit as the other tie rule does, but keeps the entry with the higher index.
bool draw_and_keep() {
  random_bit();
  return false;
}

int choose_min_cost_unsup_fact() {
  const int any = random_below(size_of(unsup_fact));
  switch (Brel.inc_choice) {
    case kLowestLevel: return lowest_entry(unsup_fact);
    case kHighestLevel: return highest_entry(unsup_fact, any);
    case kLowestCost:
      return least_entry(
          unsup_fact, [](int index) { return cost_of(unsup_fact[index]); }, random_bit);
    case kHighestCost: return dearest_unsup_fact(any);
    case kLowestLevelThenCost: return lowest_unsup_fact_by_cost(0, draw_and_keep);
    case kLowestLevelThenMostConflicts: return lowest_unsup_fact_by_cost(-1, random_bit);
    case kLowestLevelThenFewestConflicts: return lowest_unsup_fact_by_cost(1, random_bit);
    default: return any;
  }
}

int choose_min_cost_unsup_num_fact() {
  switch (Brel.inc_choice) {
    case kLowestLevel:
    case kLowestCost:
    case kLowestLevelThenCost:
    case kLowestLevelThenMostConflicts: return lowest_entry(unsup_num_fact);
    case kHighestLevel:
    case kHighestCost: return highest_entry(unsup_num_fact, 0);
    default: return 0;
  }
}

// The draw is made in every mode, so that the later draws do not depend on the mode.
Inconsistency choose_from(const std::vector<Inconsistency>& list, int (*choose)()) {
  const int any = random_below(size_of(list));
  return list[Brel.inc_choice == kRandomChoice ? any : choose()];
}

bool threat_is_drawn() {
  const int threats = size_of(treated_c_l);
  // Relies on the caller having found an inconsistency: with both other lists empty, it can only
  // be a threat.
  if (unsup_fact.empty() && unsup_num_fact.empty()) return true;
  if (threats == 0) return false;
  // False comparisons carry no weight here. With weight 0.5, three facts and two threats, the draw
  // is below 2 + 2, so a threat comes up for 2 of 4 values.
  const float facts = Brel.threat_weight * static_cast<float>(unsup_fact.size());
  return random_below(std::lround(std::ceil(facts)) + threats) < threats;
}

}  // namespace

void choose_act_fa() {
  if (count_inconsistencies() == 0) {
    if (Brel.cost_time_mode == CostTimeMode::AllOne || Brel.num_solutions == 0) return;
    choose_random_act();
    // The removals can leave the plan consistent, and then there is nothing to repair in this
    // step.
    if (count_inconsistencies() == 0 || !has_room_for_action()) return;
  }
  if (traces_at(3)) {
    print_unsup_fact_vect();
    print_unsup_num_facts();
  }
  if (threat_is_drawn()) return fix(random_element(treated_c_l));

  const int facts = size_of(unsup_fact);
  if (random_below(facts + size_of(unsup_num_fact)) > facts || facts == 0) {
    fix_unsup_num_fact(choose_from(unsup_num_fact, choose_min_cost_unsup_num_fact));
  } else {
    fix_unsup_fact(choose_from(unsup_fact, choose_min_cost_unsup_fact));
  }
}

void set_heuristic_parameters(int try_number) {
  if (try_number <= kTriesBeforeModeChange) return;
  const std::vector<int> cycle =
      Brel.heuristic == kRelaxedPlanEvaluation
          ? std::vector{kRandomChoice, kLowestLevelThenMostConflicts, kLowestLevelThenCost, kLowestLevel}
          : std::vector{kRandomChoice, kLowestLevel};
  // The mode moves one place round the cycle, for relaxed plans 1, 22, 21, 2 and back to 1. A mode
  // outside the cycle stays as it is.
  const int place = index_of(cycle, Brel.inc_choice);
  if (place >= 0) Brel.inc_choice = cycle[(place + 1) % size_of(cycle)];
}

}  // namespace korvex
