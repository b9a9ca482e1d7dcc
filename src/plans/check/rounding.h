// Rounds a time to the very number that a reader of the plan file will get.
#pragma once

#include <cmath>

namespace korvex {

// The decimals with which a file shows starts and durations.
struct Precision {
  int time = 0;
  int duration = 0;
};

inline double rounded(double value, int decimals) {
  const double scale = std::pow(10, decimals);
  return std::round(value * scale) / scale;
}

// An excess that is only the noise of floating-point sums does not count.
inline double rounded_up(double value, int decimals) {
  constexpr double kNoise = 0.02;  // of the last decimal
  const double scale = std::pow(10, decimals);
  return std::ceil(value * scale - kNoise) / scale + 0.0;  // the sum turns -0 into 0
}

}  // namespace korvex
