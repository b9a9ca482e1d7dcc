// Instantiates the same conditions under many bindings, for the hard templates.
//
// An expanded quantifier has a member for each object, and static atoms usually decide all but a
// few of them. Which ones remain depends only on the variables in those atoms, so it is worked out
// once for each binding of these variables, and an instance costs what it keeps.
#pragma once

#include <unordered_map>
#include <vector>

#include "pddl/grounding/atom_table.h"
#include "pddl/grounding/formula.h"

namespace korvex {

// Knows formulas by their address: they must not change or move while it lives.
class ConditionInstantiator {
 public:
  // The same formula as `instantiate_wff` gives. `wff` must be normalised.
  WffNode instantiate(const WffNode& wff, Binding binding);

 private:
  // The members of one junction whose static atoms mention the same variables.
  struct Group {
    std::vector<int> members;
    AtomTable keys;                           // the objects of those variables
    std::vector<std::vector<int>> survivors;  // by number in `keys`
  };
  using VariableSet = unsigned;
  using Groups = std::unordered_map<VariableSet, Group>;

  static VariableSet static_variables(const WffNode& wff);
  std::vector<int> members_that_matter(const WffNode& junction, Binding binding);

  std::unordered_map<const WffNode*, Groups> groups_;
};

}  // namespace korvex
