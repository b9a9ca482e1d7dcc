// The exclusions that involve actions. Each row is a union of rows that exist already, so no pair
// is ever looked at on its own.
#include <cstdio>
#include <vector>

#include "frontend/numeric/interference.h"
#include "localsearch/effect_lists.h"
#include "localsearch/mutex/mutex.h"
#include "support/brel.h"

namespace korvex {
namespace {

void set_bits(BitSpan row, const std::vector<int>& bits) {
  for (const int bit : bits) set_bit(row, bit);
}

// Two actions interfere when their conditions exclude each other, or one deletes what the other
// needs or adds.
void collect_interfering_actions(const EfConn& action, BitSpan row) {
  // `FT_EF_mutex[fact]` already holds the effects that delete the fact or need one that excludes
  // it, so uniting whole rows covers that half at once. An action that deletes its own condition
  // thus gets its own bit.
  for_each_condition_fact(action, [&](int fact) { unite(row, FT_EF_mutex[fact]); });
  for_each_added_fact(action, [&](int fact) { set_bits(row, gft_conn[fact].del_by); });
  for_each_deleted_fact(action, [&](int fact) {
    set_bits(row, gft_conn[fact].pre_cond_of);
    set_bits(row, gft_conn[fact].add_by);
  });
}

// Tests one direction only: the writer's fluents against those that the reader reads, tests or has
// in its duration. Callers ask again with the roles swapped.
bool writes_what_is_read(int writer, int reader) {
  return intersects(l_vals[writer], r_vals[reader]) || intersects(l_vals[writer], tested_vars[reader]) ||
         (gef_conn[reader].has_duration_var() && intersects(l_vals[writer], gef_conn[reader].duration_vars));
}

bool have_conflicting_writes(int first, int second) {
  // A fluent that both write conflicts unless both also have it in `lstar_vals`. With writes 011
  // in both rows and starred writes 001 and 011, the masks are 011 and 001, so the middle bit's
  // fluent conflicts.
  for (std::size_t i = 0; i < l_vals[first].size(); ++i) {
    if ((l_vals[first][i] & l_vals[second][i]) != (lstar_vals[first][i] & lstar_vals[second][i])) return true;
  }
  return false;
}

bool touches_fluents(const EfConn& action) { return action.is_numeric || action.has_duration_var(); }

long count_pairs(const BitMatrix& matrix, int rows) {
  long count = 0;
  for (int row = 0; row < rows; ++row) count += count_bits(matrix[row]);
  return count;
}

}  // namespace

void calc_mutex_ops() {
  const int num_facts = size_of(gft_conn);
  const int num_effects = size_of(gef_conn);
  EF_FT_mutex = BitMatrix(num_effects, num_facts);
  FT_EF_mutex = BitMatrix(num_facts, num_effects);
  for (int effect = 0; effect < num_effects; ++effect) {
    collect_excluded_facts(gef_conn[effect], EF_FT_mutex[effect]);
    for_each_bit(EF_FT_mutex[effect], [&](int fact) { set_bit(FT_EF_mutex[fact], effect); });
  }
  if (Brel.lowmemory) return;

  // The loop above must have finished for every effect, since each row built here unites rows of
  // `FT_EF_mutex`.
  EF_EF_mutex = BitMatrix(num_effects, num_effects);
  for (int effect = 0; effect < num_effects; ++effect) {
    collect_interfering_actions(gef_conn[effect], EF_EF_mutex[effect]);
  }
}

void calc_mutex_num_efs() {
  std::vector<int> numeric;
  for (int effect = 0; effect < size_of(gef_conn); ++effect) {
    if (touches_fluents(gef_conn[effect])) numeric.push_back(effect);
  }
  for (auto first = numeric.begin(); first != numeric.end(); ++first) {
    // Starts at the action itself, so one that reads what it writes is marked against itself.
    for (auto second = first; second != numeric.end(); ++second) {
      // While the matrix is empty, `are_mutex_ops` already includes the numeric test, so one half
      // or the other skips each pair and no missing row is written.
      if (are_mutex_ops(*first, *second) || !interfere_numerically(*first, *second)) continue;
      set_bit(EF_EF_mutex[*first], *second);
      set_bit(EF_EF_mutex[*second], *first);
    }
  }
}

void print_matrs() {
  // Compares the totals of set bits, not their positions.
  if (count_pairs(FT_EF_mutex, size_of(gft_conn)) != count_pairs(EF_FT_mutex, size_of(gef_conn))) {
    printf("\n\nWARNING num_ft_ef!=num_ef_ft\n\n");
  }
}

bool interfere_numerically(int first, int second) {
  if (!touches_fluents(gef_conn[first]) || !touches_fluents(gef_conn[second])) return false;
  // Filled on first need, once both actions are known to touch fluents.
  if (l_vals.empty()) set_lvals_and_rvals();
  return writes_what_is_read(first, second) || writes_what_is_read(second, first) ||
         have_conflicting_writes(first, second);
}

bool are_mutex_ops_by_lists(int first, int second) {
  const auto excludes_condition = [](int effect, int other) {
    bool found = false;
    for_each_condition_fact(gef_conn[other], [&](int fact) { found |= test_bit(EF_FT_mutex[effect], fact); });
    return found;
  };
  return excludes_condition(first, second) || excludes_condition(second, first) || interfere_numerically(first, second);
}

}  // namespace korvex
