// Mutual exclusions: the facts that never hold together, and what follows from that for actions.
// The first road's driver computes them once, in the order of the declarations below and from the
// durative view. The action graph, the goal agenda and the partitioning strategies read them.
#pragma once

#include "frontend/connectivity.h"
#include "frontend/state.h"
#include "support/bit_rows.h"

namespace korvex {

inline BitMatrix FT_FT_mutex;  // the two facts never hold together; symmetric, with an empty diagonal
inline BitMatrix FT_EF_mutex;  // the effect deletes the fact, or needs a fact that excludes it
inline BitMatrix EF_FT_mutex;  // its transpose
inline BitMatrix EF_EF_mutex;  // the two effects interfere; symmetric; not built with `Brel.lowmemory`

inline int gnum_mutex = 0;    // unordered pairs in `FT_FT_mutex`
inline int gmutex_level = 0;  // sweeps of the fixpoint; every first level lies below it

// Lets the reachability estimates grow along with the planning graph.
struct MutexFixpointHooks {
  void (*initial_fact)(int fact) = [](int) {};
  void (*first_applied)(int effect) = [](int) {};  // before its adds count as reached
  void (*finished)() = [] {};
};

inline MutexFixpointHooks mutex_fixpoint_hooks;

// Expands the planning graph from `init` to its fixpoint. Fills `FT_FT_mutex`, and the `level` of
// every fact and effect.
void calc_mutex(const State& init);

// Whether the fixpoint holds all fact goals together. If not, names the goals at fault.
bool are_goal_reachable_and_non_mutex();

// Derives the three other matrices.
void calc_mutex_ops();

// Adds the pairs that interfere through a fluent to `EF_EF_mutex`.
void calc_mutex_num_efs();

// Warns when `FT_EF_mutex` and its transpose disagree.
void print_matrs();

// Sets `facts` to those that the action deletes or that exclude one of its conditions.
void collect_excluded_facts(const EfConn& action, BitSpan facts);

// Whether one of the effects writes a fluent that the other tests, reads or writes. Two increases
// or decreases commute, so they do not interfere.
bool interfere_numerically(int first, int second);

// The test of `Brel.lowmemory`, made from the two effects' lists.
bool are_mutex_ops_by_lists(int first, int second);

inline bool are_mutex_facts(int first, int second) { return test_bit(FT_FT_mutex[first], second); }

inline bool are_mutex_ops(int first, int second) {
  return EF_EF_mutex.empty() ? are_mutex_ops_by_lists(first, second) : test_bit(EF_EF_mutex[first], second);
}

}  // namespace korvex
