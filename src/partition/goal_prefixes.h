// The plainest strategies: one more goal for each sub-search, with no batches
// and no verification. Several classes use them, under the `bridge_option` that their driver sets.
// Each leaves the joined plan in `esp_solution` and the start state at that plan's end.
#pragma once

#include "pddl/parse_tree.h"

namespace korvex {

// Whether derived predicates were compiled into an action without parameters that applies all rules,
// as a quantified effect alone or within a conjunction.
bool has_compiled_rules(const ParsedTask& task);

// A fully grounded domain of switches is searched as a whole, which reads nothing of it, unless it
// has rules: then the goal grows one fact at a time, and has to be a conjunction of facts.
bool has_ground_switching_structure(const ParsedTask& task);

// For the first road: passes over a goal that holds when its turn comes, and keeps the caller's budgets.
void subgoal_DORSK();

// Takes the saved goals from first to last.
void dorsk_subgoal();

// Takes the saved logic goals from last to first, and gives hill-climbing next to no budget.
void dorsk_subgoal_reverse();

}  // namespace korvex
