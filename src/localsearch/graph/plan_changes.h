// The two moves of the local search: an action enters or leaves the plan (see action_graph.h).
// Called by the search, the start plans and the rebuilding of a joined plan.
#pragma once

#include <vector>

#include "localsearch/graph/action_graph.h"

namespace korvex {

enum class MoveKind { Insert = 1, Remove = 2 };

// By action: `num_try` when it last entered or left the plan.
inline std::vector<int> tabu_step;

// Applies a move. From the second step of a try on, it then removes the actions that the move has
// left without a purpose, and those that served only them.
//
// An insertion puts the action before the one that holds `level`: on a free level just below if
// there is one, or else on a new level. A removal does nothing when the level holds another action;
// without `propagation` it spares the action directly below.
void insert_remove_action(int action, int level, MoveKind kind, bool propagation = true);

}  // namespace korvex
