// The moves that could repair one inconsistency (see local_search.h). Their order decides ties.
#pragma once

#include <vector>

#include "localsearch/estimates/evaluation.h"
#include "localsearch/graph/inconsistencies.h"

namespace korvex {

using Neighbourhood = std::vector<NeighbElement>;

// For an unsupported fact: removing its user or what blocks it, and inserting an achiever. Below the
// goal level, a fact none of whose users may go is no longer needed afterwards.
Neighbourhood choose_actions(const Inconsistency& unsupported);

// For a threat: removing the fact's producer, the threatening action or the fact's user. The threat
// leaves its list in any case.
Neighbourhood choose_actions_treated_fact(const Inconsistency& threat);

// For a false comparison: inserting an action that moves it the right way, and removing its user.
Neighbourhood choose_numeric_actions(const Inconsistency& unsupported);

}  // namespace korvex
