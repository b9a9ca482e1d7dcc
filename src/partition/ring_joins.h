// Processes in a ring, all of which have to end up blocked. The processes are alike, so each goal is
// solved alone from the initial state, and a fixed pattern weaves the sub-plans into one plan. The
// plan check decides whether the pattern fitted.
#pragma once

#include <string_view>

#include "pddl/parse_tree.h"

namespace korvex {

// Growing goal prefixes and the weaving read nothing of a process but its goal, one fact each, and
// whether the weaving's pattern fitted is left to the plan check. So a fully grounded ring needs only
// a goal that is a conjunction of facts.
bool has_ground_ring_structure(const ParsedTask& task);

// The same for a ring whose queues are kept in fluents, whose plan is one sequence of instant steps.
bool has_numeric_protocol_structure(const ParsedTask& task);

// Only the file's name tells the dining philosophers, as in "p07-philosophers.pddl", from other
// protocols in the same domain.
bool names_diners(std::string_view problem_path);

// Each leaves the plan in `esp_solution`, or ends the run when a sub-plan is too short.
void join_numeric_diners();

// The same for the two fully grounded rings of the first road.
void subpath_subgoal_DORSK();

}  // namespace korvex
