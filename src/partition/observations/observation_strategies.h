// Observations: agents turn between places at a cost, and observe a place in some mode with an
// instrument that has to be powered and calibrated. Turning is what costs, so these strategies make
// the moves themselves. Each leaves its plan in `esp_solution`, or ends the run.
#pragma once

#include "pddl/parse_tree.h"

namespace korvex {

// Whether the domain has all the roles of observations/roles.h, the goal is a plain list, and moves
// have costs wherever the strategy reads them.
bool has_observation_structure(const ParsedTask& task);

// Whether its windows for deliveries are compiled into a timeline at the domain's end.
bool has_delivery_timeline(const ParsedTask& task);

// Whether moves use up fuel, which a fluent such as FUEL-USED counts.
bool counts_fuel();

// One more goal for each sub-search, with the moves of each sub-plan replaced by cheapest ones.
void dorsk_shortest_subgoal();

// For tasks in which every observation has to be sent within a time window. The plan is put together
// without search, and scheduled.
void observe_and_deliver();

}  // namespace korvex
