// The random draws of the local search. Their order is part of its behaviour: a seed gives one plan.
#pragma once

#include <cstdlib>

#include "support/containers.h"

namespace korvex {

inline int random_below(long bound) { return static_cast<int>(random() % bound); }

inline bool random_bit() { return random_below(2) == 1; }

template <class Range>
const auto& random_element(const Range& range) {
  return range[random_below(size_of(range))];
}

}  // namespace korvex
