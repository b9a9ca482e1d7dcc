/*
 * Ranks operators by trying them. Each one with an effect whose fact preconditions hold is applied
 * to the state, the successor is valued, and the sorted operator numbers replace what was in
 * `dis_gH`.
 */
#include "numsearch/ranked_successors.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "numfront/connectivity.h"
#include "numsearch/heuristic.h"
#include "numsearch/search_tables.h"
#include "numsearch/successor.h"
#include "support/bit_rows.h"
#include "support/containers.h"

namespace korvex {

void rank_successors(const dis_State& state, int (*value_of)(const dis_State&), int good_enough) {
  const BitRow facts = facts_of(state);
  const FlatLists<int>& preconditions = search_tables().preconditions;
  const auto may_fire = [&](int ef) {
    return std::ranges::all_of(preconditions[ef], [&](int fact) { return test_bit(facts, fact); });
  };

  std::vector<std::pair<int, int>> ranking;
  dis_State successor;
  for (int op = 0; op < size_of(dis_gop_conn); ++op) {
    // The cheap test on facts comes first and ignores numeric preconditions, so the call can still
    // refuse the operator.
    if (std::ranges::none_of(dis_gop_conn[op].E, may_fire) || !dis_result_to_dest(successor, state, op)) continue;
    ranking.emplace_back(value_of(successor), op);
    // Earlier values were all at least `good_enough`, so this one sorts to the front.
    if (ranking.back().first < good_enough) break;
  }
  std::ranges::sort(ranking);
  dis_gH.clear();
  for (const auto& [value, op] : ranking) dis_gH.push_back(op);
}

}  // namespace korvex
