// Turns preferences and constraints into goals: each state group that they mention is given the
// target fact that violates the least weight. Used by the generic model and the carrier model.
#pragma once

#include <vector>

namespace korvex {

inline constexpr int kNoGroup = -1;
inline constexpr int kUnassigned = -1;

// The first state group that holds the fact or, for a negated fact, its positive one.
int group_id(int fact);

// Finds out which nodes of each state group can be reached from `dis_ginitial_state`. Overwrites
// the current logic goals.
void mark_unreachable_elements(int hill_climbing_budget);

// The target fact of each state group, or `kUnassigned`. Needs the marks of the call above, and
// appends to the saved logic goals the markers of the records that no target can settle.
std::vector<int> get_optimal_assignment();

}  // namespace korvex
