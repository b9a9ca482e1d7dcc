// The subspace of a state: what can be reached from it when nothing is ever deleted, and which
// facts are necessary on the way. Intermediate goals and intermediate actions are both read off it.
// It works on either view of the effect lists.
#pragma once

#include <vector>

#include "frontend/state.h"
#include "support/bit_rows.h"

namespace korvex {

// An effect enters when its last fact condition does, so one without any never enters.
struct Subspace {
  std::vector<int> fact_level;  // 0 in the start state, -1 when out of reach
  std::vector<int> effects;     // in order of entry
  int graph_level = 0;          // the number of layers

  bool reaches(int fact) const { return fact_level[fact] >= 0; }
};

// Counts the conditions of each effect. Once, before any construction.
void init_subspace_actions();

// `excluded` has a bit for each effect that must not enter. Ends the run when there are too many layers.
Subspace build_subspace(const State& start, ConstBitSpan excluded);
Subspace build_subspace(const State& start);

// Whether `target` is in reach without any effect that is mutex with `fact`.
bool reachable_mutex_a_fact(const State& start, int target, int fact);

// Row x holds the facts, other than those of the start state, that every way to x uses as a
// condition: with such a fact blocked, x is out of reach. The relation is transitive and has no cycles.
BitMatrix find_necessary_facts(const Subspace& space);

}  // namespace korvex
