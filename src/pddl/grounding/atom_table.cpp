/*
 * An open-addressing hash table whose keys lie end to end in one array. `find` and `insert` both
 * go through `slot_for`, which compares hashes first and follows an atom's number to its key only
 * when they agree. Nothing is ever removed, so numbers stay fixed and a free slot ends a search.
 */
#include "pddl/grounding/atom_table.h"

#include <algorithm>
#include <utility>

namespace korvex {
namespace {

std::uint32_t hash_of(int symbol, std::span<const int> args) {
  constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
  std::uint64_t hash = static_cast<std::uint32_t>(symbol) * kGoldenRatio;
  for (const int argument : args) hash = (hash ^ (hash >> 32) ^ static_cast<std::uint32_t>(argument)) * kGoldenRatio;
  return static_cast<std::uint32_t>(hash >> 32);
}

}  // namespace

// The slot that holds the atom, or the free one where it belongs.
std::size_t AtomTable::slot_for(std::uint32_t hash, int symbol, std::span<const int> args) const {
  const auto holds_key = [&](int atom) {
    const int* key = keys_.data() + starts_[atom];
    return *key == symbol && std::equal(key + 1, keys_.data() + starts_[atom + 1], args.begin(), args.end());
  };
  // The mask replaces a remainder because the size is a power of two: with 8 slots, hash 13 starts
  // at slot 5.
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t place = hash & mask;; place = (place + 1) & mask) {
    const Slot& slot = slots_[place];
    if (slot.atom == kAbsent || (slot.hash == hash && holds_key(slot.atom))) return place;
  }
}

int AtomTable::find(int symbol, std::span<const int> args) const {
  return slots_[slot_for(hash_of(symbol, args), symbol, args)].atom;
}

int AtomTable::insert(int symbol, std::span<const int> args) {
  const std::uint32_t hash = hash_of(symbol, args);
  Slot& slot = slots_[slot_for(hash, symbol, args)];
  if (slot.atom != kAbsent) return slot.atom;
  // `size()` depends on `starts_`, which has not grown yet, so it is the new atom's number.
  slot = {hash, size()};
  keys_.push_back(symbol);
  append(keys_, args);
  starts_.push_back(size_of(keys_));
  // With 8 slots, the fifth atom triggers growth. This comes last because it replaces `slots_` and
  // leaves `slot` dangling.
  if (2 * size() > size_of(slots_)) grow();
  return size() - 1;
}

void AtomTable::grow() {
  const std::vector<Slot> old_slots = std::exchange(slots_, std::vector<Slot>(2 * slots_.size()));
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old_slots) {
    if (slot.atom == kAbsent) continue;
    // The atoms are known to differ, so a free slot is enough and no keys are compared.
    std::size_t place = slot.hash & mask;
    while (slots_[place].atom != kAbsent) place = (place + 1) & mask;
    slots_[place] = slot;
  }
}

}  // namespace korvex
