// Dumps of the parse trees, for the display levels 100 to 102 and for messages about a bad formula.
// Each dialect has its own wording.
#pragma once

#include <span>

#include "pddl/parse_tree.h"

namespace korvex {

void print_PlNode(const PlNode& node, int indent, Dialect dialect);
void print_plops(std::span<const PlOperator> operators, Dialect dialect);

// The objects, initial state, goal and operators of `gparsed`, under the line `title`.
// `goal_label` is "goal state" or "goal formula".
void print_parsed_task(const char* title, const char* goal_label, Dialect dialect);

void print_metric(Dialect dialect);

// The preferences and constraints of `gparsed`, as the first dialect holds them.
void print_preferences_and_constraints();

}  // namespace korvex
