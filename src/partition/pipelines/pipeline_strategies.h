// The two strategies for pipeline tasks. Both start from the numeric side's start state and saved
// goals, and leave their plan in `esp_solution` or end the run.
#pragma once

#include "pddl/parse_tree.h"

namespace korvex {

// Whether the domain has the predicates of pipelines/network.h, and the goal only places batches.
bool has_pipeline_structure(const ParsedTask& task);

// Without deadlines: moves one batch after another, one pipe at a time. False when the task has tanks
// but no long pipe, which leaves nothing for the symmetry control to gain.
bool symmetry_subgoal_DORSK();

// With deadlines: Lagrangian partitioning. Each goal has a timed sub-plan of its own, and these are
// solved anew, alone or in pairs, until they no longer conflict. Needs the mutual exclusions.
void esp1();

}  // namespace korvex
