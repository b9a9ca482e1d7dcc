/*
 * Grows a state forward without deletes, then reads off which facts every way to another fact must
 * use. The growth is breadth first and driven by counters of open conditions, copied afresh for
 * each run from counts that must have been made on the same effect lists. The necessary facts are
 * then narrowed over the effects in the order in which they entered.
 */
#include "partition/intermediate/subspace.h"

#include "localsearch/effect_lists.h"
#include "localsearch/mutex/mutex.h"
#include "support/fatal.h"

namespace korvex {
namespace {

// The count is the highest fact level plus one, so level 196 is the last to pass.
constexpr int kMaxLayers = 197;

std::vector<int> num_subspace_PC;  // by effect

Subspace expand(const State& start, ConstBitSpan excluded) {
  Subspace space;
  space.fact_level.assign(gft_conn.size(), -1);
  std::vector<int> subspace_unsat_PC = num_subspace_PC;
  std::vector<int> queue;
  const auto reach = [&](int fact, int level) {
    // Each fact is queued once; a second visit would lower the counters of its effects twice.
    if (space.reaches(fact)) return;
    space.fact_level[fact] = level;
    space.graph_level = level + 1;
    queue.push_back(fact);
  };

  for (const int fact : start.F) reach(fact, 0);
  for (int next = 0; next < size_of(queue); ++next) {
    const int fact = queue[next];
    for (const int ef : gft_conn[fact].pre_cond_of) {
      // The counter reaches zero at the last condition, which has the highest level as the queue
      // runs in level order. With conditions at levels 0 and 2, the added facts that are new get
      // level 3.
      if (--subspace_unsat_PC[ef] != 0 || test_bit(excluded, ef)) continue;
      space.effects.push_back(ef);
      for_each_added_fact(gef_conn[ef], [&](int added) { reach(added, space.fact_level[fact] + 1); });
    }
  }
  return space;
}

// Keeps only the bits that `other` has too, and says whether that removed any.
bool narrow(BitSpan row, ConstBitSpan other) {
  BitWord removed = 0;
  for (std::size_t i = 0; i < row.size(); ++i) {
    removed |= row[i] & ~other[i];
    row[i] &= other[i];
  }
  return removed != 0;
}

}  // namespace

void init_subspace_actions() {
  num_subspace_PC.assign(gef_conn.size(), 0);
  for (const FtConn& fact : gft_conn) {
    for (const int ef : fact.pre_cond_of) ++num_subspace_PC[ef];
  }
}

Subspace build_subspace(const State& start, ConstBitSpan excluded) {
  Subspace space = expand(start, excluded);
  if (space.graph_level > kMaxLayers) end_run(ExitStatus::Finished, "MAX_LEVES in subspace too small\n");
  return space;
}

Subspace build_subspace(const State& start) { return build_subspace(start, make_bit_row(size_of(gef_conn))); }

bool reachable_mutex_a_fact(const State& start, int target, int fact) {
  // Calls `expand` directly, so the layer limit does not apply. A target in the start state is in
  // reach whatever is excluded.
  return expand(start, FT_EF_mutex[fact]).reaches(target);
}

// An effect needs its conditions and all that they need; a fact needs what all its achievers do.
// Narrowing the rows to that fixpoint answers for all facts at once what blocking answers for one.
BitMatrix find_necessary_facts(const Subspace& space) {
  const int num_facts = size_of(gft_conn);
  BitMatrix necessary(num_facts, num_facts);
  std::vector<bool> has_row(num_facts);
  std::vector<bool> is_current(gef_conn.size());
  BitRow needed = make_bit_row(num_facts);

  for (bool narrowed = true; narrowed;) {
    narrowed = false;
    for (const int ef : space.effects) {
      if (is_current[ef]) continue;
      // An effect is worked out again only after the row of one of its conditions has shrunk.
      is_current[ef] = true;
      clear_bits(needed);
      for_each_condition_fact(gef_conn[ef], [&](int condition) {
        if (space.fact_level[condition] == 0) return;
        set_bit(needed, condition);
        unite(needed, necessary[condition]);
      });
      for_each_added_fact(gef_conn[ef], [&](int fact) {
        if (space.fact_level[fact] == 0) return;
        // An empty row may only mean that no achiever was seen yet, so the first one fills it and
        // later ones narrow it. With achievers that need 3 and 5, then 3 and 6, the row goes from
        // {3, 5} to {3}.
        if (!has_row[fact]) {
          has_row[fact] = true;
          unite(necessary[fact], needed);
        } else if (narrow(necessary[fact], needed)) {
          narrowed = true;
          for (const int user : gft_conn[fact].pre_cond_of) is_current[user] = false;
        }
      });
    }
  }
  return necessary;
}

}  // namespace korvex
