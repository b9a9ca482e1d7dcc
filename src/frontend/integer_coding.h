// The first front end's step from the prepared parse trees to the coded task, and its treatment of
// the rules for derived predicates.
#pragma once

#include <vector>

namespace korvex {

// A rule by its predicates. The first road takes ground conjunctions of atoms only.
struct DerivedRule {
  std::vector<int> body;
  int head = 0;
};

// Newest rule first.
inline std::vector<DerivedRule> gderipreds;

// Appends an operator for each parsed rule. Ends the run on a body that is no conjunction of atoms.
void transfer_PlDP_PlOperator();

// Fills the name tables, the initial state with `gfull_fluents_initial`, `ggoal`, `goperators`,
// `gderipreds` and the facts of `gtils`.
void encode_domain_in_integers();

}  // namespace korvex
