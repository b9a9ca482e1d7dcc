// The comparators and numeric-effect kinds of PDDL, from the parse tree to the search.
#pragma once

#include <cmath>
#include <limits>

namespace korvex {

// Linear normal form leaves only GreaterEqual and Greater. None stands for "no bound".
enum class Comparator { None = 3000, Less = 3002, LessEqual, Equal, GreaterEqual, Greater };

// Linear normal form leaves only Assign and Increase.
enum class NumericEffectKind { Assign = 4000, ScaleUp, ScaleDown, Increase, Decrease };

// Values are sums that round, in float in the search and in double in the plan check: 2.7 and
// three times 0.1 come to 2.9999998 in float. So `<=`, `=` and `>=` hold within this much, as the
// plan check allows them. The strict comparators hold only beyond it, which keeps each the
// negation of a non-strict one, as negated conditions are read, and never looser than the check.
inline constexpr double kComparisonTolerance = 0.0001;

// In double, so that a bound keeps the digits that it was written with.
constexpr bool dis_number_comparison_holds(Comparator comparator, double left, double right) {
  switch (comparator) {
    case Comparator::Less: return left < right - kComparisonTolerance;
    case Comparator::LessEqual: return left <= right + kComparisonTolerance;
    case Comparator::Equal: return left <= right + kComparisonTolerance && left >= right - kComparisonTolerance;
    case Comparator::GreaterEqual: return left >= right - kComparisonTolerance;
    case Comparator::Greater: return left > right + kComparisonTolerance;
    case Comparator::None: break;
  }
  return true;
}

// The least float that meets "value >= bound" or "value > bound", where a fluent's layers are
// compared with thresholds rather than through the comparator.
inline float least_value_meeting(Comparator comparator, float bound) {
  const bool strict = comparator == Comparator::Greater;
  const double limit = static_cast<double>(bound) + (strict ? kComparisonTolerance : -kComparisonTolerance);
  const float least = static_cast<float>(limit);
  const bool short_of_it = strict ? least <= limit : least < limit;
  return short_of_it ? std::nextafter(least, std::numeric_limits<float>::infinity()) : least;
}

}  // namespace korvex
