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

inline bool is_junction(const WffNode& wff) { return wff.is(Connective::And) || wff.is(Connective::Or); }
inline bool is_decided(const WffNode& wff) { return wff.is(Connective::True) || wff.is(Connective::False); }

enum class Order { Kept, Reversed };

// The simplified conjunction or disjunction of `make(part)` over all parts.
template <class Parts, class Make>
WffNode join(Connective connective, Parts&& parts, Order order, Make make) {
  const bool neutral = connective == Connective::And;
  constexpr std::size_t kUsualWidth = 4;
  WffNode result{.connective = connective};
  for (auto& part : parts) {
    WffNode son = make(part);
    if (!is_decided(son)) {
      result.sons.reserve(std::min(parts.size(), kUsualWidth));
      result.sons.push_back(std::move(son));
    } else if (son.is(Connective::True) != neutral) {
      return son;
    }
  }
  if (result.sons.empty()) return truth_node(neutral);
  if (order == Order::Reversed) std::ranges::reverse(result.sons);
  if (result.sons.size() == 1) return std::move(result.sons.front());
  return result;
}

// The members of a conjunction (disjunction). Any other formula is its own single member; True is
// the empty conjunction and False the empty disjunction.
std::span<const WffNode> conjuncts_of(const WffNode& wff);
std::span<const WffNode> disjuncts_of(const WffNode& wff);

bool var_used_in_wff(int variable, const WffNode& wff);

// Decides what inertia and arithmetic can, and drops the decided parts.
void simplify_wff(WffNode& wff);

// Flattens, drops repeated atoms, decides complementary ones, simplifies, and drops the disjuncts
// that another one absorbs.
void cleanup_wff(WffNode& wff);

// Leaves a clean formula without quantifiers, whose negations stand directly above atoms.
void normalize_wff(WffNode& wff);

// Multiplies out a normalised formula. `cleanup_wff` has to follow.
void dnf(WffNode& wff);
bool is_dnf(const WffNode& wff);

// A simplified copy under `binding`, with the sons in reverse order.
WffNode instantiate_wff(const WffNode& wff, Binding binding);

}  // namespace korvex
