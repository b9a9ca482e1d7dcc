// The graph-distance heuristic: how far the state's objects are from the goals inside their
// transition graphs, where a move also costs what it takes to establish its preconditions in the
// graphs that it depends on. Hill-climbing uses it under `PlanningTechnique::GraphDistance`.
#pragma once

#include "numfront/state.h"

namespace korvex {

// The sum, over the fact goals, of the mean distance to each from the state's facts that share a
// graph with it.
int get_state_distance(const dis_State& state);

// That distance, or `kDeadEnd` when the relaxed task has no plan. The first also fills `dis_gH`
// with the applicable operators up to the first that improves on it, best successor first.
int CG_get_1P_and_H(const dis_State& state);
int CG_get_1P_and_A(const dis_State& state);

}  // namespace korvex
