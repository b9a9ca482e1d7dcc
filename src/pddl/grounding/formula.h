// Coded formulas and their normal forms, for the goal, preconditions and effect conditions.
// The order of sons decides the order of conditions and of actions, so every operation here keeps
// or reverses it in a fixed way.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "pddl/grounding/expression.h"
#include "pddl/moments.h"
#include "pddl/parse_tree.h"

namespace korvex {

struct WffNode {
  Connective connective = Connective::True;
  std::vector<WffNode> sons = {};  // exactly one under a negation or a quantifier

  // Of an atom or a comparison.
  Moments when = kAtStart;  // several once repeated atoms are merged
  Fact fact = {};
  std::shared_ptr<const Comparison> comparison = {};  // copies of the node share it

  // Of a quantifier.
  int var = -1;
  int var_type = kNoType;
  std::string_view var_name = {};  // into the parse tree

  bool is(Connective other) const { return connective == other; }
};

inline WffNode truth_node(bool truth) { return {.connective = truth ? Connective::True : Connective::False}; }

// The members of a conjunction (disjunction). Any other formula is its own single member; True is
// the empty conjunction and False the empty disjunction.
std::span<const WffNode> conjuncts_of(const WffNode& wff);
std::span<const WffNode> disjuncts_of(const WffNode& wff);

bool var_used_in_wff(int variable, const WffNode& wff);

// Decides what inertia and arithmetic can, and drops the decided parts.
void simplify_wff(WffNode& wff);

// Flattens, drops repeated atoms, decides complementary ones, and simplifies.
void cleanup_wff(WffNode& wff);

// Leaves a clean formula without quantifiers, whose negations stand directly above atoms.
void normalize_wff(WffNode& wff);

// Multiplies out a normalised formula. `cleanup_wff` has to follow.
void dnf(WffNode& wff);
bool is_dnf(const WffNode& wff);

// A simplified copy under `binding`, with the sons in reverse order.
WffNode instantiate_wff(const WffNode& wff, Binding binding);

}  // namespace korvex
