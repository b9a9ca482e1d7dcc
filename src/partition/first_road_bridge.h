// Lets the numeric search solve subproblems of the first road. Facts, operators and effects keep
// their numbers, so the strategies of this road use the same bridge as all others.
#pragma once

#include "frontend/state.h"

namespace korvex {

// Fills the numeric side's graph, without fluents, from the flattened view, which must be installed.
void construct_dorsk();

// Makes this the start and the whole goal of the numeric side.
void dorsk_start_and_goal(const State& start, const State& goal);

}  // namespace korvex
