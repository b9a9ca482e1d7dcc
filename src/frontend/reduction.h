// The first front end grounds facts alone. These steps take the numbers out of `gparsed` and keep
// them aside for the numeric set-up. They rely on the limits of road_limits.h.
#pragma once

#include <string_view>
#include <vector>

#include "pddl/parse_tree.h"

namespace korvex {

// The comparisons of the goal, last first.
inline std::vector<PlNode> numeric_goals;

// Gives the effect (DUMMYPRED) to every operator that has no literal among its effects.
void add_dummy_effects();

// Copies the operators as they are now, for `unreduced_operator`.
void keep_unreduced_operators();

// The first kept operator of that name, or none.
const PlOperator* unreduced_operator(std::string_view name);

// Removes the comparisons and numeric effects from the operators, and moves those of the goal to
// `numeric_goals`. Ends the run on what this road would otherwise ignore.
void reduce_pddl2_to_pddl1();

// The members of a conjunction, through nested ones. Any other node is its own single member.
std::vector<const PlNode*> conjuncts_of(const PlNode& node);

// Whether `node` or any node below it passes `test`.
template <class Test>
bool has_node(const PlNode& node, const Test& test) {
  if (test(node)) return true;
  for (const PlNode& son : node.sons) {
    if (has_node(son, test)) return true;
  }
  return false;
}

inline bool is_literal(const PlNode& node) {
  return (node.is(Connective::Not) ? node.son() : node).is(Connective::Atom);
}

inline bool is_numeric(const PlNode& node) { return node.is(Connective::Comp) || node.is(Connective::Nef); }

}  // namespace korvex
