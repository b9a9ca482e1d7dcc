// Which effects can contribute to the fact goals. Best-first search works this out when
// `dis_red_space` is set, and the successor function then refuses the operators that cannot.
#pragma once

#include <span>

namespace korvex {

// Walks back from the goals through adders and their preconditions, stopping at the facts of `start`.
void dis_back_space_reduction(std::span<const int> goals, std::span<const int> start);

// True for every effect until the first reduction.
bool is_backward_relevant(int ef);

}  // namespace korvex
