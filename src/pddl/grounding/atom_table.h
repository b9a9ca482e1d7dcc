// Numbers ground atoms, or ground fluents, in the order in which they are first entered. The
// grounding stages keep what they know about an atom in plain vectors indexed by that number, so
// that memory follows the atoms that occur and not the combinations that could.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pddl/grounding/name_tables.h"

namespace korvex {

// One table holds either facts or fluents, never both.
class AtomTable {
 public:
  static constexpr int kAbsent = -1;

  int size() const { return size_of(starts_) - 1; }

  // The atom's number, or `kAbsent`.
  int find(int symbol, std::span<const int> args) const;
  int find(const Fact& fact) const { return find(fact.predicate, args_of(fact)); }
  int find(const Fluent& fluent) const { return find(fluent.function, args_of(fluent)); }

  // The atom's number. A new atom gets the former `size()`.
  int insert(int symbol, std::span<const int> args);
  int insert(const Fact& fact) { return insert(fact.predicate, args_of(fact)); }
  int insert(const Fluent& fluent) { return insert(fluent.function, args_of(fluent)); }

  // The predicate or function of an atom that the table holds.
  int symbol_of(int atom) const { return keys_[starts_[atom]]; }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    int atom = kAbsent;
  };

  std::size_t slot_for(std::uint32_t hash, int symbol, std::span<const int> args) const;
  void grow();

  std::vector<int> keys_;                           // the symbol and the arguments of one atom after another
  std::vector<int> starts_ = {0};                   // where each atom begins in `keys_`, and where the last one ends
  std::vector<Slot> slots_ = std::vector<Slot>(8);  // open addressing; a power of two, at most half full
};

}  // namespace korvex
