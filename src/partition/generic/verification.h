// Verification of the generic model's joined plan, which no sub-search has tried as a whole.
#pragma once

#include "numfront/state.h"

namespace korvex {

// Replays `esp_solution` from `start` and tests the saved goals, which become the current ones. On
// success the steps have their durations, the program's own steps are gone, and `dis_dorsk_sol` and
// `dis_ginitial_state` are the final state.
bool verify_plan(const dis_State& start);

}  // namespace korvex
