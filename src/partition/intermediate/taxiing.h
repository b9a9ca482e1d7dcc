// The strategy for vehicles that taxi over a ground network and block its segments as they go: the
// intermediate-action analysis proposes a plan, and the action graph times and repairs it.
#pragma once

#include "pddl/parse_tree.h"

namespace korvex {

// The network is spelled out in the actions: each has the vehicle as its one parameter and applies
// at one named place, some move it on and claim the next place, and goals are where vehicles stay.
bool has_taxiing_structure(const ParsedTask& task);

// The same, beside a timeline of actions without parameters. Its wrapper lets the vehicles start.
bool has_taxiing_timeline_structure(const ParsedTask& task);

// Expects the whole task to be saved and the flattened view to be installed. Writes the plan if there is one.
void solve_taxiing();

}  // namespace korvex
