// The last resort of the taxiing strategy. The analysis commits to the first routes that work in the
// subspace, and those may be detours that meet head-on. Hill-climbing takes the direct ones.
#pragma once

#include <vector>

#include "frontend/state.h"

namespace korvex {

// Replaces `esp_solution` if it reaches all goals, one at a time. No action may delete a goal.
void climb_to_goals_in_turn(State state, std::vector<int> goals);

}  // namespace korvex
