// The comparators and numeric-effect kinds of PDDL, from the parse tree to the search.
#pragma once

namespace korvex {

// Linear normal form leaves only GreaterEqual and Greater. None stands for "no bound".
enum class Comparator { None = 3000, Less = 3002, LessEqual, Equal, GreaterEqual, Greater };

// Linear normal form leaves only Assign and Increase.
enum class NumericEffectKind { Assign = 4000, ScaleUp, ScaleDown, Increase, Decrease };

constexpr bool dis_number_comparison_holds(Comparator comparator, float left, float right) {
  switch (comparator) {
    case Comparator::Less: return left < right;
    case Comparator::LessEqual: return left <= right;
    case Comparator::Equal: return left == right;
    case Comparator::GreaterEqual: return left >= right;
    case Comparator::Greater: return left > right;
    case Comparator::None: break;
  }
  return true;
}

}  // namespace korvex
