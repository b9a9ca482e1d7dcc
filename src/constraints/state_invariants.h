// A hard `always` constraint holds in every state of the trajectory, and the condition of a hard
// `at-most-once` never holds again once it has held and stopped, so the search may drop every state
// that breaks one. The generic model installs this check before it searches, and bars for a while
// conditions that may not hold yet; the final trajectory check still judges the scheduled plan.
#pragma once

#include <span>
#include <vector>

#include "constraints/constraint_table.h"

namespace korvex {

// Installs `InvariantHooks::breaks_invariant` for the hard `always` and `at-most-once` records that
// the current start state keeps, when there are any. A record that the start breaks needs no
// watching: its marker is missing, and no plan can bring it back. The search states then carry the
// marker of an `at-most-once` record only while its condition has not yet held and stopped.
void install_state_invariants();

// Whether the installed check keeps this record of `dis_gcon_conn` in every state that the search
// reaches. Such a record calls for no target of its own: whatever the search leaves at the end
// keeps it.
bool is_kept_by_search(const dis_ConConn& record);

// How many records the installed check keeps, with the hard sometime-befores and sometime-afters
// on facts, whose verdict depends on the order of their conditions, and appends to `records` the
// numbers (below that count) of those whose condition a step of `op` may change. Steps that change
// the same record keep the search's order and do not overlap, so the states between them are those
// that the search judged; the schedulers ask this.
int count_kept_invariants();
void append_invariants_changed_by(int op, std::vector<int>& records);

// While it lives, the search also drops every state in which one of these conditions holds, each
// given by its achievers: a condition that must not hold yet, as a sometime-before's first one
// before its second has held. Needs `install_state_invariants` first; one at a time.
class BarredConditions {
 public:
  explicit BarredConditions(std::vector<std::span<const int>> conditions);
  ~BarredConditions();
  BarredConditions(const BarredConditions&) = delete;
  BarredConditions& operator=(const BarredConditions&) = delete;
};

}  // namespace korvex
