// Setting up calls: each goal is a fixed chain of steps, and the steps borrow numeric resources for
// as long as they run. The sequence is easy to find; the work lies in scheduling it.
#pragma once

#include "pddl/parse_tree.h"

namespace korvex {

// Whether all actions are durative, and some take an amount at their start and return it at the end.
bool has_call_setup_structure(const ParsedTask& task);

// Leaves a scheduled plan in `esp_solution`, or ends the run.
void set_up_calls();

}  // namespace korvex
