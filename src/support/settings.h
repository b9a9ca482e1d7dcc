// The settings that describe the machine rather than the run. Each is an environment variable,
// and is empty when that is not set.
#pragma once

#include <string>

namespace korvex {

// KORVEX_VALIDATOR_PATH: the program that `-validate` runs on a written plan.
std::string validator_path();

// KORVEX_OUTSIDE_PLANNER_PATH: the program that `-tarqesp` hands its subproblems to.
std::string outside_planner_path();

// KORVEX_RESULTS_DIR: what stands in for everything up to "DOMAINS/" in the problem's path.
std::string results_dir();

}  // namespace korvex
