// Settlements: buildings, rails and vehicles need large amounts of resources, which are made one
// unit at a time. Search drowns in such plans, so the strategy stocks up first, unit by unit, plans
// on top of that stock, and then learns from what is left over how much was really needed.
#pragma once

#include "pddl/parse_tree.h"

namespace korvex {

// Whether the task has the layout from which the strategy reads its places and their stocks.
bool has_settlement_structure(const ParsedTask& task);

// Leaves the plan in `esp_solution`.
void dorsk_fluent_subgoal();

}  // namespace korvex
