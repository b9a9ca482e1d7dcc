// Intermediate-action analysis: a plan read off the necessary facts of the goals, almost without
// search. Where vehicles cross a network, nearly every necessary fact has just one sensible achiever.
// The analysis fixes those, commits to one achiever where a few remain, and applies them in an order
// that works. The result may still have flaws, which the action graph repairs afterwards.
#pragma once

#include <vector>

#include "frontend/state.h"

namespace korvex {

// Leaves the actions in `esp_solution`. Reads the flattened view. Ends the run when no choice of
// achievers keeps the goals in reach.
void omita_analysis(const State& start, const std::vector<int>& goals);

}  // namespace korvex
