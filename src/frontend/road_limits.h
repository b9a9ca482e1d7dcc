// What the first road can solve soundly. The driver asks before it trusts a class of this road,
// and sends every other task down the numeric road.
#pragma once

#include "pddl/parse_tree.h"

namespace korvex {

// Whether the class in `Brel` has its actions timed, which the fully grounded classes do not.
bool has_numeric_setup();

// Whether the class in `Brel` needs mutual exclusions and the levels of the action graph.
bool plans_in_action_graph();

// For the class and the options in `Brel`. The task may still lack its problem.
bool is_within_first_road(const ParsedTask& task);

}  // namespace korvex
