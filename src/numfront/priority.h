// Keeps the operators that the program made out of the numeric road's searches. The constraint
// table's set-up fills it; the successor function and the relaxed plan read it.
#pragma once

#include <vector>

namespace korvex {

inline constexpr int kUncountedPriority = -1000;  // markers and rules: a relaxed plan gets them for free
inline constexpr int kVariantPriority = -1;       // an action without its preferences

inline std::vector<int> priority;   // by operator
inline int priority_threshold = 0;  // an operator below it is never applied

}  // namespace korvex
