// The bridges to the first road's forward searches, which read the flattened view and run in a
// child process. Their time does not count against `-cputime`.
#pragma once

#include "partition/whole_task.h"

namespace korvex {

// On success the plan is in `gplan_ops` and the facts where it ends in `esp_end_state`. On failure,
// which includes a child that died, the plan is empty and the state unchanged. `patience` is how many
// nodes the search may take without getting closer.
bool qet_bridge(const State& start, const State& goal, int patience);

// The same for hill-climbing, which fails after that many CPU seconds.
bool climbing_bridge(const State& start, const State& goal, long seconds);

}  // namespace korvex
