// The bridge to the first road's best-first search, which reads the flattened view and runs in a
// child process. Its time does not count against `-cputime`.
#pragma once

#include "partition/whole_task.h"

namespace korvex {

// On success the plan is in `gplan_ops` and the facts where it ends in `esp_end_state`. On failure,
// which includes a child that died, the plan is empty and the state unchanged. `patience` is how many
// nodes the search may take without getting closer.
bool qet_bridge(const State& start, const State& goal, int patience);

}  // namespace korvex
