// The numeric values of the levels (see action_graph.h). Like truth they are a function of the plan:
// each level's follow from those below by the effects of the action there.
#pragma once

#include "localsearch/graph/action_graph.h"

namespace korvex {

// Before the action of `level`. The sign of `comparison` is ignored.
bool is_num_prec_satisfied(int comparison, int level);

// The action of `level` has changed. Recomputes the values from there up, as far as they change, and
// keeps `unsup_num_fact` exact.
void propagate_cvars(int level);

}  // namespace korvex
