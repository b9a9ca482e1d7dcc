// The second way from the intermediate actions to a plan, for when applying whatever is ready has
// led into a jam: the goals are served one after another, and gaps are closed by forward search.
#pragma once

#include "frontend/state.h"
#include "partition/intermediate/iga_graph.h"

namespace korvex {

// Fills `esp_solution` with the fixed achievers, goal by goal, and passes them through `run_depend`.
// Reorders `graph.facts`.
bool dependency_check(const State& start, IgaGraph& graph);

// Makes `esp_solution` executable from `start`: before a blocked action goes a later one that enables
// it, or else the plan of a sub-search. When such a search fails, gives false and changes nothing.
bool run_depend(const State& start);

}  // namespace korvex
