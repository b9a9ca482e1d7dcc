// Turns preferences and constraints into goals: each state group that they mention is given the
// target fact that violates the least weight. Used by the generic model and the carrier model.
#pragma once

#include <vector>

#include "partition/generic/state_groups.h"

namespace korvex {

inline constexpr int kUnassigned = -1;

// The target fact of each state group, or `kUnassigned`. Call `mark_unreachable_elements` first.
// Appends to the saved logic goals the markers of the records that no target can settle.
std::vector<int> get_optimal_assignment();

}  // namespace korvex
