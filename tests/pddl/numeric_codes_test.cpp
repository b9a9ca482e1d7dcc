/*
 * Checks that float comparison forgives rounding but not a real gap, and that the smallest float
 * said to meet a bound follows the same rule. Sums that miss 3 by rounding must count as 3, while
 * a gap of a thousandth must not. The second test judges least_value_meeting by the comparison
 * itself, so the two cannot drift apart.
 */
#include "pddl/numeric_codes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvex::testing {
namespace {

constexpr float kThreeFills = 2.7F + 0.1F + 0.1F + 0.1F;   // 2.9999998
constexpr float kThreeDrains = 3.3F - 0.1F - 0.1F - 0.1F;  // 3.0000002
constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST(NumberComparison, AllowsRoundingAndNoMore) {
  struct Case {
    Comparator comparator;
    float left;
    float right;
    bool holds;
  };
  // Within the tolerance the strict comparators fail where the inclusive ones hold: 2.9999998
  // equals 3, so it is not Less. Infinity against itself has a row because their difference is
  // NaN, which a test on the difference alone would reject.
  const Case cases[] = {
      {Comparator::GreaterEqual, kThreeFills, 3, true},
      {Comparator::Equal, kThreeFills, 3, true},
      {Comparator::Equal, kThreeDrains, 3, true},
      {Comparator::LessEqual, kThreeDrains, 3, true},
      {Comparator::GreaterEqual, 2.999F, 3, false},
      {Comparator::LessEqual, 3.001F, 3, false},
      {Comparator::Equal, 3.001F, 3, false},
      {Comparator::Greater, kThreeDrains, 3, false},
      {Comparator::Less, kThreeFills, 3, false},
      {Comparator::Greater, 3.001F, 3, true},
      {Comparator::Less, 2.999F, 3, true},
      {Comparator::GreaterEqual, -kInfinity, 0, false},
      {Comparator::Equal, kInfinity, kInfinity, true},
      {Comparator::None, 0, 1, true},
  };
  for (const auto& [comparator, left, right, holds] : cases) {
    EXPECT_EQ(dis_number_comparison_holds(comparator, left, right), holds)
        << static_cast<int>(comparator) << " " << left << " " << right;
  }
}

// The relaxed planning graph meets a bound where the comparator says that it is met, and not one
// float earlier.
TEST(NumberComparison, LeastValueMeetingABoundIsTheComparatorsOwn) {
  for (const Comparator comparator : {Comparator::GreaterEqual, Comparator::Greater}) {
    for (const float bound : {0.0F, 3.0F, -2.7F, 0.1F, 1e-5F, 12345.678F, -1e7F}) {
      const float least = least_value_meeting(comparator, bound);
      EXPECT_TRUE(dis_number_comparison_holds(comparator, least, bound)) << bound;
      // The next float down must fail, which pins the result to the exact minimum. Neighbouring
      // floats lie 1 apart near 1e7 but about 1e-12 apart near 1e-5.
      EXPECT_FALSE(dis_number_comparison_holds(comparator, std::nextafter(least, -kInfinity), bound)) << bound;
    }
  }
}

}  // namespace
}  // namespace korvex::testing
