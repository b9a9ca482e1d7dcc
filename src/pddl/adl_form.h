// Brings `gparsed` into the shape that the integer coding reads. Both roads call the two steps in
// this order, after everything that adds declarations or operators.
#pragma once

#include <string>
#include <vector>

#include "pddl/parse_tree.h"

namespace korvex {

struct ObjectOfType {
  std::string object;
  std::string type;
};

// Each object with every type that it belongs to, the last object of the problem first and its
// declared type last. A pair may occur twice.
inline std::vector<ObjectOfType> gorig_constant_list;

// The declarations, last first. An argument's type is its `type_name()`, as is a parameter's.
inline std::vector<Declaration> gpredicates_and_types;
inline std::vector<Declaration> gfunctions_and_types;

// Fills the three lists above and empties the lists of objects and declarations. Splits the
// quantifiers of the goal and the operators, so that each has exactly one variable.
void build_orig_constant_list(Dialect dialect);

// Checks the goal and the preconditions, and says what is wrong before it gives false. The numeric
// dialect also drops the negated initial facts and makes a durative action's duration at least 0
// a condition of its start. Every operator's effect becomes
//
//   And( All* When(condition, And(literal...)) ... )
//
// where a literal is an Atom, the Not of one, or a Nef, and keeps its timing mark. The literals
// without a condition or quantifier come first, under the condition True. All else keeps its order.
bool make_adl_domain(Dialect dialect);

}  // namespace korvex
