// The closure of a state under the rules of the derived predicates.
#pragma once

#include <vector>

#include "numfront/state.h"

namespace korvex {

// What the rules without any precondition derive.
inline std::vector<int> dis_gtrue_ft;

// Both run once, after the effects' `rule` flags are set and before any closure.
void always_true_DPop();
void dis_set_DPft_flag();

// Drops the state's derived facts and derives them anew. Leaves the facts in ascending order.
void DP_fixpoint_state(dis_State& state);

}  // namespace korvex
