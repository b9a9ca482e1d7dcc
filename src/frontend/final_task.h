// The last stages of the first road's grounding: from the action templates to the relevant facts,
// the start, the goal and the ground actions that the connectivity graph is built from.
#pragma once

#include <vector>

#include "pddl/grounding/reachability.h"

namespace korvex {

struct Action {
  const Operator* op = nullptr;  // none for a goal action
  std::vector<int> args;         // the objects that a plan shows after the name
  std::vector<GroundLiteral> preconds;
  std::vector<ActionEffect> effects;  // none of them has conditions
};

// In the order of the ground operators. Building the connectivity graph uses them up.
inline std::vector<Action> gactions;

// For the timing report.
inline int gnum_easy_templates = 0;
inline int gnum_hard_mixed_operators = 0;
inline int gnum_pp_facts = 0;  // the facts of changing predicates that can be true

void find_reachable_actions();

// Fills `grelevant_facts`, the two states and `gactions`. Ends the run when that decides the goal.
void collect_relevant_facts();

}  // namespace korvex
