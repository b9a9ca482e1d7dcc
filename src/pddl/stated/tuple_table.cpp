/*
 * All tuples lie end to end in `words_`, and `starts_` marks where each begins, with one extra
 * entry for the end. Lookup probes `slots_` linearly; `slot_of` gives the tuple's slot or the
 * empty one where it belongs, which serves `find` and `enter` alike.
 */
#include "pddl/stated/tuple_table.h"

#include <algorithm>
#include <cstdint>

#include "support/containers.h"

namespace korvex::stated {
namespace {

std::size_t hash_of(int symbol, std::span<const int> arguments) {
  constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
  constexpr int kHalfWord = 32;
  std::uint64_t hash = static_cast<std::uint32_t>(symbol) * kGoldenRatio;
  // Without the 1, symbol 0 followed by any number of zeros would hash to 0.
  for (const int argument : arguments) hash = (hash + static_cast<std::uint32_t>(argument) + 1) * kGoldenRatio;
  return hash >> kHalfWord;
}

}  // namespace

int TupleTable::enter(int symbol, std::span<const int> arguments) {
  int& slot = slots_[slot_of(symbol, arguments)];
  if (slot != kAbsent) return slot;
  // The slot is written first, since `grow` replaces the array that the reference points into.
  const int tuple = slot = size();
  words_.push_back(symbol);
  append(words_, arguments);
  starts_.push_back(words_.size());
  // Keeps empty slots in the table, without which the probing for an absent tuple would never end.
  if (2 * starts_.size() > slots_.size()) grow();
  return tuple;
}

std::size_t TupleTable::slot_of(int wanted_symbol, std::span<const int> wanted_arguments) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = hash_of(wanted_symbol, wanted_arguments) & mask;; slot = (slot + 1) & mask) {
    const int tuple = slots_[slot];
    if (tuple == kAbsent) return slot;
    if (symbol(tuple) == wanted_symbol && std::ranges::equal(arguments(tuple), wanted_arguments)) return slot;
  }
}

void TupleTable::grow() {
  slots_.assign(2 * slots_.size(), kAbsent);
  for (int tuple = 0; tuple < size(); ++tuple) slots_[slot_of(symbol(tuple), arguments(tuple))] = tuple;
}

}  // namespace korvex::stated
