// The two roads from a classified domain to a plan. `main` takes exactly one of them.
#pragma once

#include <string>

namespace korvex {

// The numeric road: grounds the task with its fluents, searches as its class says, writes the plan.
void dorskDistributedSearch(const std::string& domain_path, const std::string& problem_path);

// The first road, which goes on from the task that start-up parsed.
void take_first_road();

// All of that road but the search: the graph and, as far as the class needs them, the numeric
// set-up, the mutual exclusions and an empty action graph.
void prepare_first_road();

}  // namespace korvex
