// The bridge to the local search. It runs in a child process, so that each subproblem starts with an
// untouched action graph and untouched weights.
#pragma once

#include "partition/whole_task.h"

namespace korvex {

// On success the plan becomes `stored_plan` and the state where it ends `esp_end_state`. A failure,
// which includes a child that died, changes nothing.
bool local_search_bridge(const State& start, const State& goal);

}  // namespace korvex
