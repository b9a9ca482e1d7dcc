// The ordering constraints between the interfering actions of the plan (see action_graph.h). Actions
// that do not interfere may overlap freely; those that do keep the order of their levels, but only
// between the end points that conflict. timing.h turns the constraints into times.
#pragma once

#include "localsearch/graph/action_graph.h"

namespace korvex {

// What `later` must wait for when it comes after `earlier`.
Ordering constraint_type(int earlier, int later);

// The earliest start that a constraint leaves to an action of this duration.
double earliest_start_after(const GraphActionNode& earlier, Ordering kind, double duration);

// Fills the `predecessors` of the level's action.
void find_predecessors(GraphLevel& level);

// Orders the level's new action against all others.
void temporal_constraints(GraphLevel& level);

// Releases the actions that wait for the level's.
void remove_temporal_constraints(const GraphLevel& level);

// Queues the actions that may wait for the level's.
void queue_successors(const GraphLevel& level);

}  // namespace korvex
