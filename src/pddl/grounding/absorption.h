// Absorption: a conjunction that holds every literal of another accepts no state that the other
// does not, so a disjunction of the two is the smaller one alone. The multiplying out of formulas
// applies it after each factor, which keeps a quantified disjunction such as
// (forall (?v) (or (q) (p ?v))) from growing into all its combinations; the clean-up applies it to
// the disjuncts of a formula once more.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "pddl/grounding/atom_table.h"
#include "pddl/grounding/formula.h"

namespace korvex {

using LiteralKey = std::uint64_t;

// Names literals: equal atoms, with equal signs and moments, get equal keys. Comparisons are equal
// only as copies of one node, and anything else but a literal is equal to nothing. That may miss
// an absorption but never makes one wrongly.
class LiteralKeys {
 public:
  // The keys of a conjunction's literals, ascending, each once.
  std::vector<LiteralKey> of(const WffNode& conjunction);

 private:
  void collect(const WffNode& member, std::vector<LiteralKey>& keys);

  AtomTable atoms_;
  std::unordered_map<const Comparison*, int> comparisons_;
  int others_ = 0;
};

// The places, ascending, of the conjunctions that no other one absorbs, each given by its keys. Of
// equal ones the first stays.
std::vector<int> unabsorbed(std::span<const std::vector<LiteralKey>> conjunctions);

// Drops the disjuncts of a disjunction that another of its disjuncts absorbs.
void absorb_disjuncts(WffNode& wff);

}  // namespace korvex
