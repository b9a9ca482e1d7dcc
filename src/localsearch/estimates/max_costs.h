// The cost of making a fact true at a level, as the dearest chain of achievers and no-ops that leads
// down from it level by level (see evaluation.h).
#pragma once

#include "localsearch/estimates/evaluation.h"

namespace korvex {

// `bound` is the level of the move being evaluated. Results are kept for the rest of the search step.
MoveCost compute_max_fact_cost(int fact, int level, int bound);

// Forgets the results of the last search step.
void reset_fact_costs();

}  // namespace korvex
