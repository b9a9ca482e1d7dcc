// The two roads from a classified domain to a plan. `main` takes exactly one of them.
#pragma once

#include <string>

namespace korvex {

// The numeric road: grounds the task with its fluents, searches as its class says, writes the plan.
void dorskDistributedSearch(const std::string& domain_path, const std::string& problem_path);

// The first road, which goes on from the domain that start-up parsed.
void take_first_road(const std::string& domain_path, const std::string& problem_path);

}  // namespace korvex
