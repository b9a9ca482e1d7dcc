// 64-bit keys that stand for sets of facts, and a hash table over them. Two sets with one key count
// as equal. Among a million sets that is wrong once in thirty million runs, and then costs a
// search one state.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace korvex {

using Key = std::uint64_t;

// A bijection in which every input bit affects every output bit.
constexpr Key scrambled(Key bits) {
  bits += 0x9E3779B97F4A7C15;
  bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
  bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
  return bits ^ (bits >> 31);
}

// Maps keys to numbers of 0 or more.
class KeyTable {
 public:
  std::optional<int> find(Key key) const {
    const int number = slots_[place_of(key)].number;
    return number == kFree ? std::nullopt : std::optional(number);
  }

  // The key's number, which becomes `number` if the key is new.
  int find_or_insert(Key key, int number) {
    if (2 * size_ >= slots_.size()) grow();
    Slot& slot = slots_[place_of(key)];
    if (slot.number == kFree) {
      slot = {key, number};
      ++size_;
    }
    return slot.number;
  }

  // Takes constant time, however large the table has grown.
  void clear() {
    slots_.assign(kFirstCapacity, {});
    size_ = 0;
  }

 private:
  static constexpr int kFree = -1;
  static constexpr std::size_t kFirstCapacity = 64;

  struct Slot {
    Key key = 0;
    int number = kFree;
  };

  std::size_t place_of(Key key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t place = key & mask;
    while (slots_[place].number != kFree && slots_[place].key != key) place = (place + 1) & mask;
    return place;
  }

  void grow() {
    for (const Slot& slot : std::exchange(slots_, std::vector<Slot>(2 * slots_.size()))) {
      if (slot.number != kFree) slots_[place_of(slot.key)] = slot;
    }
  }

  std::vector<Slot> slots_ = std::vector<Slot>(kFirstCapacity);
  std::size_t size_ = 0;
};

}  // namespace korvex
