/*
 * Answers questions about support, need and mutex relations by combining the bit rows of a level,
 * mostly a word at a time. The answers hold only while the propagation walks have kept those rows
 * up to date.
 */
#include "localsearch/graph/queries.h"

#include <algorithm>
#include <bit>

#include "localsearch/graph/level_values.h"

namespace korvex {
namespace {

std::vector<PackedWord> create_min_array(std::vector<int> list) {
  // Sorting brings facts of the same word together, so one entry per word suffices. The list is a
  // copy, and the action's own list keeps its order. If a word holds 64 facts, then 3, 5 and 70
  // give two entries.
  std::ranges::sort(list);
  std::vector<PackedWord> words;
  for_each_fact({list}, [&](int fact) {
    if (words.empty() || words.back().index != word_of(fact)) words.push_back({word_of(fact), 0});
    words.back().mask |= mask_of(fact);
  });
  return words;
}

int count_true_and_needed(ConstBitSpan facts, const GraphLevel& level) {
  int count = 0;
  for (std::size_t i = 0; i < facts.size(); ++i) {
    if (const BitWord word = facts[i] & level.prec_vect[i] & level.fact_vect[i]) count += std::popcount(word);
  }
  return count;
}

BitWord doubly_supported_word(int level, std::size_t index) {
  if (level == 0) return 0;
  const GraphLevel& below = *vectlevel[level - 1];
  // Marks facts that reach this level both through the no-op and through an end effect of the
  // action below. Level 0 has nothing below it, hence the early return.
  return below.noop_act_vect[index] & ~below.dels_end_vect[index] & below.adds_end_vect[index];
}

}  // namespace

void create_all_min_array() {
  packed_lists.clear();
  for (const EfConn& action : gef_conn) {
    // Pushed in the order of `gef_conn`, so that an action's number serves as the index in both.
    packed_lists.push_back({create_min_array(action.pcs_start), create_min_array(action.adds_end)});
  }
}

bool fact_is_supported(int entry, int level) {
  return is_numeric_entry(entry) ? is_num_prec_satisfied(entry, level) : vectlevel[level]->is_true(entry);
}

int count_supporters(int fact, int level) {
  // A false fact gives 0, one that arrives by a single way 1, and one carried by its no-op and
  // also added at the end 1 + 1 = 2.
  return vectlevel[level]->is_true(fact) + ((doubly_supported_word(level, word_of(fact)) & mask_of(fact)) != 0);
}

int count_needs(int fact, int level) {
  int count = vectlevel[level]->is_noop_needed(fact);
  for_each_use(*vectlevel[level], [&](int entry, TimePoint) { count += entry == fact; });
  return count;
}

BitWord true_crit_word(int level, std::size_t index) {
  return vectlevel[level]->prec_vect[index] & vectlevel[level]->fact_vect[index] & ~doubly_supported_word(level, index);
}

BitWord false_crit_word(int level, std::size_t index) {
  return vectlevel[level]->prec_vect[index] & ~vectlevel[level]->fact_vect[index];
}

int count_mutex_noop_at_start(int action, int level) {
  return count_true_and_needed(EF_FT_mutex[action], *vectlevel[level]);
}

int count_mutex_action(int action, int level) {
  // A mutex action and three mutex facts that are true and needed give 4 with a `mutex_level` of
  // 2, but 1 with a `mutex_level` of 1.
  return check_mutex_action(action, level) + (Brel.mutex_level > 1 ? count_mutex_noop_at_start(action, level) : 0);
}

int count_mutex_noop(int fact, int level) {
  return check_mutex_noop(fact, level) + count_true_and_needed(FT_FT_mutex[fact], *vectlevel[level]);
}

int action_eff_cost(const GraphLevel& level) {
  const EfConn& action = gef_conn[level.action.position];
  const GraphLevel& above = *vectlevel[level.level + 1];
  int count = 0;
  for_each_fact({action.adds_end}, [&](int fact) { count += is_true_critical(fact, above.level); });
  // A start effect makes its own no-op active, so need alone is asked for here. A fact added at
  // both ends is not counted twice: if it survives the end it has two supporters and fails the
  // critical test, and if the end deletes it this loop skips it.
  for_each_fact({action.special.adds_start},
                [&](int fact) { count += !level.deletes_at_end(fact) && above.is_needed(fact); });
  return count;
}

}  // namespace korvex
