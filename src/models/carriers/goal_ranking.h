// For the carrier model under hard constraints: the order in which the goods have to be stored.
#pragma once

#include <vector>

#include "numfront/state.h"

namespace korvex {

// The fluent that counts how much of the goods of `stored` the carrier of `position` has loaded,
// or `kNoFluent`.
int st_to_lo(int position, int stored);

// The goals by deadline, and each before those that a constraint wants stored after it.
std::vector<NumericCondition> ranked_goals(const std::vector<NumericCondition>& goals);

}  // namespace korvex
