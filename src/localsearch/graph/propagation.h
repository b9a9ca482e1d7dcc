// The walks that carry a change of truth up, and a change of need down, one fact's no-ops (see
// action_graph.h). They serve the insertion and removal of an action.
#pragma once

#include <vector>

#include "localsearch/graph/action_graph.h"

namespace korvex {

// The levels whose actions the walks of the present move have found to be of no use.
inline std::vector<GraphLevel*> remove_act_chain;

// The fact's truth at `level`, or the action there, has changed. Brings the no-op and the levels
// above in line, and `unsup_fact` with them.
void forward_noop_propagation(int fact, int level);

// The fact is needed at `level`, and so down to the action that produces or blocks it.
void backward_precond_propagation(int fact, int level);

// The fact has lost a use at `level`, or the need of its no-op. If nothing else needs it there, the
// need is withdrawn downwards. Producers that this leaves without a purpose are gathered, the one
// directly below only with `gather_first`.
void backward_precond_remotion(int fact, int level, bool gather_first);

}  // namespace korvex
