// Small conveniences over standard containers. Facts, operators and effects are numbered with
// `int`, because negative numbers carry meaning, so sizes and positions are `int` here too.
#pragma once

#include <algorithm>
#include <iterator>

namespace korvex {

template <class Range>
constexpr int size_of(const Range& range) {
  return static_cast<int>(std::size(range));
}

template <class Range, class Value>
constexpr bool contains(const Range& range, const Value& value) {
  return std::find(std::begin(range), std::end(range), value) != std::end(range);
}

// The first position of `value`, or -1.
template <class Range, class Value>
constexpr int index_of(const Range& range, const Value& value) {
  const auto found = std::find(std::begin(range), std::end(range), value);
  return found == std::end(range) ? -1 : static_cast<int>(found - std::begin(range));
}

template <class Vector, class Range>
void append(Vector& vector, const Range& range) {
  vector.insert(vector.end(), std::begin(range), std::end(range));
}

// Appends `value` unless it is there already, and says whether it did. Meant for short lists.
template <class Vector, class Value>
bool push_unique(Vector& vector, const Value& value) {
  if (contains(vector, value)) return false;
  vector.push_back(value);
  return true;
}

// Sorts in ascending order and drops repetitions.
template <class Vector>
void sort_unique(Vector& vector) {
  std::sort(vector.begin(), vector.end());
  vector.erase(std::unique(vector.begin(), vector.end()), vector.end());
}

// Empties containers and gives their memory back, which `clear` does not.
template <class... Containers>
void release(Containers&... containers) {
  ((containers = Containers()), ...);
}

}  // namespace korvex
