// A state of the first road, and the start and goal of its task. Grounding sets these two; the
// partitioned search overwrites them between subproblems.
#pragma once

#include <vector>

namespace korvex {

struct State {
  std::vector<int> F;    // the true facts, whose order steers the searches; a goal may hold numeric entries
  std::vector<float> V;  // by composite variable; only the action graph reads them
};

inline State ginitial_state;
inline State ggoal_state;

// Copies the facts alone. Plain assignment copies the values too.
inline void source_to_dest(State& dest, const State& source) { dest.F = source.F; }

// Prints each fact on a line of its own, after its number.
void print_state(const State& state);

// Prints `title`, then a line end and a name for each fact. Numeric entries are passed over.
void print_fact_lines(const char* title, const std::vector<int>& facts);

}  // namespace korvex
