// The evaluation of the moves of one neighbourhood (see evaluation.h), for the repairs of search/.
#pragma once

#include <span>

#include "localsearch/estimates/evaluation.h"

namespace korvex {

// Sizes `Hvar` for the task. A search calls it before its first move.
void prepare_evaluations();

// Fills the cost of each move. A move that is clearly worse than one after it in the list may be left
// with a lower bound only.
void evaluate_moves(std::span<NeighbElement> moves);

}  // namespace korvex
