// Numbers the distinct tuples "symbol, arguments" in the order in which they are entered. The stated
// task keeps its atoms, fluents and steps in such tables.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace korvex::stated {

class TupleTable {
 public:
  static constexpr int kAbsent = -1;

  int size() const { return static_cast<int>(starts_.size()) - 1; }
  int symbol(int tuple) const { return words_[starts_[tuple]]; }

  // Valid until the next new tuple is entered.
  std::span<const int> arguments(int tuple) const {
    return {words_.data() + starts_[tuple] + 1, words_.data() + starts_[tuple + 1]};
  }

  int find(int symbol, std::span<const int> arguments) const { return slots_[slot_of(symbol, arguments)]; }

  // A new tuple gets the number `size()`.
  int enter(int symbol, std::span<const int> arguments);

 private:
  std::size_t slot_of(int symbol, std::span<const int> arguments) const;
  void grow();

  std::vector<int> words_;
  std::vector<std::size_t> starts_ = {0};
  std::vector<int> slots_ = {kAbsent, kAbsent};  // open addressing; a power of two, at most half full
};

}  // namespace korvex::stated
