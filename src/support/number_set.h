// A scratch set of small numbers that is emptied in constant time, for loops that test membership
// in one short list after another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvex {

class NumberSet {
 public:
  bool contains(int number) const {
    return static_cast<std::size_t>(number) < stamps_.size() && stamps_[number] == stamp_;
  }

  // False when the number was in the set already.
  bool insert(int number) {
    if (contains(number)) return false;
    if (static_cast<std::size_t>(number) >= stamps_.size()) stamps_.resize(number + 1);
    stamps_[number] = stamp_;
    return true;
  }

  void clear() { ++stamp_; }

  template <class Range>
  void assign(const Range& numbers) {
    clear();
    for (const int number : numbers) insert(number);
  }

 private:
  std::vector<std::uint64_t> stamps_;  // by number: the stamp under which it was last inserted
  std::uint64_t stamp_ = 1;
};

}  // namespace korvex
