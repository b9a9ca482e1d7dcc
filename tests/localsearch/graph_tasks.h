// Small tasks for the tests of the mutual exclusions and the action graph, and a way to load one
// into this process. Their actions have long names so that they take the road with mutual exclusions.
#pragma once

#include <string_view>

#include "harness/run_korvex.h"

namespace korvex::testing {

// A barge passes a lock. The same places and goal in three styles.
Task strips_canal();
Task durative_canal();  // conditions and effects at every time point
Task numeric_canal();   // durative, with fuel that sets the duration of a refill

// Runs the first road up to where a search would begin, and starts a plan without actions.
void load_action_graph(const Workspace& workspace);

// By the names that the traces print: "(NAME ARG)".
int fact_named(std::string_view name);
int action_named(std::string_view name);

}  // namespace korvex::testing
