// The plainest strategies of the numeric road: one more goal for each sub-search, with no batches
// and no verification. Several classes use them, under the `bridge_option` that their driver sets.
// Each leaves the joined plan in `esp_solution` and the start state at that plan's end.
#pragma once

#include "pddl/parse_tree.h"

namespace korvex {

// Whether derived predicates were compiled into an action without parameters that applies all rules.
bool has_compiled_rules(const ParsedTask& task);

// Takes the saved goals from first to last.
void dorsk_subgoal();

// Takes the saved logic goals from last to first, and gives hill-climbing next to no budget.
void dorsk_subgoal_reverse();

}  // namespace korvex
