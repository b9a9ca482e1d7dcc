// The task in integers, before any parameter is bound. Both front ends take it through the same
// stages, in this order; `Brel.dis_road` says whose dialect applies.
//
//   coding                           task_coding.h, called by each front end
//   do_inertia_preprocessing_step_1  initial_state.h
//   normalize_all_wffs               here
//   translate_negative_preconds      here
//   split_domain                     templates.h
//   build_easy_action_templates      templates.h
//   build_hard_action_templates      templates.h
//
// The first front end has no comparisons, numeric effects or effect conditions here, and codes
// equality as `kEqualPredicate`; for the numeric one it is a static predicate like any other.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pddl/grounding/formula.h"

namespace korvex {

struct Literal {
  bool negated = false;
  Fact fact;
  Moments when = kAtStart;
};

struct NumericEffect {
  NumericEffectKind neft = NumericEffectKind::Assign;
  Fluent fluent;
  ExpNode rh;
  Moments when = kAtStart;
};

struct Variable {
  std::string name;
  int type = kNoType;
  bool removed = false;  // in a hard operator: nothing uses it
};

struct Effect {
  std::vector<Variable> vars;  // numbered on from the operator's
  WffNode conditions;
  std::vector<Literal> effects = {};  // this list and the next are in the reverse of the written order
  std::vector<NumericEffect> numeric_effects = {};
};

struct Operator {
  std::string name;
  bool derived_rule = false;
  int number_of_real_params = 0;  // how many of `vars` a plan shows
  std::vector<Variable> vars;
  WffNode preconds;
  std::vector<Effect> effects = {};  // in the reverse of the parse tree's order
};

// In the effect's condition, its literals or its numeric changes.
bool var_used_in_effect(int variable, const Effect& effect);

// Templates and ground operators point into this table, so it never grows after the coding.
inline std::vector<Operator> goperators;
inline WffNode ggoal;
inline std::optional<ExpNode> dis_gmetric;  // to be minimised

// Appends to `goperators`. Ends the run when the table is full.
void append_operator(Operator op);

// Normalises every condition and brings the goal into disjunctive normal form. Ends the run when
// the goal is plainly false.
void normalize_all_wffs();

// Replaces each negated atom by an atom of a twin predicate, which the effects keep complementary.
// Where one ground action adds and deletes a fact, it does both to the twin as well.
void translate_negative_preconds();

}  // namespace korvex
