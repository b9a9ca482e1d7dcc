// The plans from which a try of the local search starts (see local_search.h). Each replaces the whole
// graph. The partitioned searches rebuild their joined plan in the same way.
#pragma once

#include <span>

#include "frontend/state.h"

namespace korvex {

// The start plan that `Brel.init_plan_method` and the number of the try ask for.
void initialize(const State& initial, const State& goal, int try_number);

// The stored plan, and the empty one.
void stored_initialize(const State& initial, const State& goal, int try_number);
void null_initialize(const State& initial, const State& goal, int try_number);

// Puts action k on level k of a graph without actions, unless it cannot be reached that early, and
// then drops the threats that this has listed.
void insert_plan(std::span<const int> actions);

}  // namespace korvex
