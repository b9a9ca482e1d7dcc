// Action templates: every binding of an operator's parameters that inertia does not rule out. Each
// front end's reachability analysis makes its actions from them, in the order of the lists here.
//
// An easy operator has all its conditions in disjunctive normal form; its templates share one
// lifted body for each disjunct. Any other operator is hard, and each template has a ground body.
#pragma once

#include <vector>

#include "pddl/grounding/lifted_task.h"

namespace korvex {

struct TimedFact {
  Fact fact;
  Moments when = kAtStart;
};

struct TimedComparison {
  Comparison comparison;
  Moments when = kAtStart;
};

struct Conjunction {
  std::vector<TimedFact> facts;
  std::vector<TimedComparison> comparisons;
};

struct NormEffect {
  std::vector<int> var_types = {};  // none once the templates are built
  Conjunction conditions = {};      // a static atom stays here when it mentions a parameter
  std::vector<TimedFact> adds = {};
  std::vector<TimedFact> dels = {};
  std::vector<NumericEffect> numeric_effects = {};
  int origin = 0;  // above 0: shared by the disjuncts of one effect that must not take place twice
};

using PseudoActionEffect = NormEffect;

// One disjunct of an easy operator.
struct NormOperator {
  const Operator* op = nullptr;
  std::vector<int> var_types;
  Conjunction preconds;  // no static atom and no equality once the templates are built
  std::vector<NormEffect> effects;
  std::vector<Fact> equalities = {};  // first road: the equalities and inequalities of the precondition
  std::vector<int> inst_tables = {};  // the bindings of its templates, one after another
};

struct EasyTemplate {
  const NormOperator* op = nullptr;
  Binding inst_table;  // every parameter; the first `number_of_real_params` name the action
};

// One disjunct of a hard operator under one binding, with its effects still to be multiplied out.
struct MixedOperator {
  const Operator* op = nullptr;
  std::vector<int> inst_table;
  Conjunction preconds;
};

// A hard template. Nothing in it is a variable or a static atom.
struct PseudoAction {
  const Operator* op = nullptr;
  std::vector<int> inst_table;
  Conjunction preconds;
  std::vector<PseudoActionEffect> effects;
};

inline std::vector<NormOperator> geasy_operators;
inline std::vector<Operator*> ghard_operators;
inline std::vector<EasyTemplate> geasy_templates;
inline std::vector<PseudoAction> ghard_templates;

// Sorts the operators into `geasy_operators` and `ghard_operators`.
void split_domain();

void build_easy_action_templates();
void build_hard_action_templates();

// Whether it matters how often the effect takes place in one step.
bool accumulates(const Effect& effect);

// The literals and comparisons of one disjunct of a formula in disjunctive normal form.
Conjunction make_conjunction(const WffNode& disjunct);

NumericEffect instantiate_numeric_effect(const NumericEffect& effect, Binding binding);

// An effect with that disjunct as its condition, and its literals and numeric effects under `binding`.
NormEffect make_norm_effect(const Effect& effect, const WffNode& disjunct, Binding binding);

}  // namespace korvex
