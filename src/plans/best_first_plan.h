// The plan file of the first road's best-first search, which has a header of its own and a cost on
// every line.
#pragma once

#include <string>
#include <string_view>

namespace korvex {

// Writes `gplan_ops`, one step after another, into the working directory and gives the file's
// name. Sets `num_actions`, `total_cost` and `total_time` in `Brel`. A plan that fails the check
// ends the run without one.
std::string store_adapted_temporal_plan_qet(std::string_view problem_name);

}  // namespace korvex
