// Storage tasks ask that crates on neighbouring areas be compatible. The compiler leaves that
// constraint alone, because it is too large to ground; here it is judged on the trajectory directly.
#pragma once

namespace korvex {

// What the incompatible neighbours of the last check cost.
inline float compatible_violation = 0;

// Sets `compatible_violation`. False when there are such neighbours and the constraint is hard.
bool calculate_compatible_violation();

}  // namespace korvex
