// Questions that the search and its estimates ask of the action graph (see action_graph.h). None
// changes anything. What one level knows of one fact is asked of `GraphLevel` itself.
#pragma once

#include <vector>

#include "localsearch/graph/action_graph.h"

namespace korvex {

// The words of a fact row in which a list has facts, ascending, to count against a level's rows.
struct PackedWord {
  std::size_t index = 0;
  BitWord mask = 0;
};

struct PackedLists {
  std::vector<PackedWord> pcs_start;
  std::vector<PackedWord> adds_end;
};

// By action.
inline std::vector<PackedLists> packed_lists;

void create_all_min_array();

// Whether a fact is true, or a numeric entry holds, before the action of `level`.
bool fact_is_supported(int entry, int level);

// 0, 1 or 2.
int count_supporters(int fact, int level);

// How many conditions, goals and no-ops of the level need the fact.
int count_needs(int fact, int level);

// One word of the row of needed facts with exactly one supporter, and of those with none.
BitWord true_crit_word(int level, std::size_t index);
BitWord false_crit_word(int level, std::size_t index);

inline bool is_true_critical(int fact, int level) { return true_crit_word(level, word_of(fact)) & mask_of(fact); }
inline bool is_false_critical(int fact, int level) { return false_crit_word(level, word_of(fact)) & mask_of(fact); }

// Whether the level holds an action that is mutex with `action`, or with the fact's no-op.
inline bool check_mutex_action(int action, int level) {
  return vectlevel[level]->has_action() && are_mutex_ops(action, vectlevel[level]->action.position);
}
inline bool check_mutex_noop(int fact, int level) { return vectlevel[level]->is_mutex_with(fact); }

// The facts, true and needed at the level, that are mutex with the action.
int count_mutex_noop_at_start(int action, int level);

// 1 for a mutex action on the level, plus those facts when `Brel.mutex_level` is above 1.
int count_mutex_action(int action, int level);

// 1 for an action on the level that is mutex with the fact, plus the true and needed facts that are.
int count_mutex_noop(int fact, int level);

// The purposes of the level's action: the needed facts that only its end supports, and those that
// its start produces.
int action_eff_cost(const GraphLevel& level);

}  // namespace korvex
