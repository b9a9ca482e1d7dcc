// Storage tasks ask that crates on neighbouring areas be compatible. The compiler leaves that
// constraint alone, because it is too large to ground; here it is judged on the trajectory directly.
#pragma once

namespace korvex {

// What the incompatible neighbours of the last check cost.
inline float compatible_violation = 0;

// Whether a hard constraint keeps two crates off neighbouring areas, for a model that places them.
class KeptApart {
 public:
  KeptApart();
  bool operator()(int crate, int other) const;

 private:
  bool hard_;
  int compatibility_;  // the static predicate of the pairs that may be neighbours
};

// Sets `compatible_violation`. False when there are such neighbours and the constraint is hard.
bool calculate_compatible_violation();

}  // namespace korvex
