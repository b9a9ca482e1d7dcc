// The checks and the effect normal form. The types and objects are in constant_list.cpp.
#include "pddl/adl_form.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "pddl/parse_tree_printers.h"
#include "support/fatal.h"
#include "support/options.h"

namespace korvex {
namespace {

constexpr int kShowParsedTask = 101;
constexpr int kShowAdlForm = 102;

// The first road has taken its numeric parts out of the trees by now.
bool is_wff(const PlNode& node, Dialect dialect) {
  // Numeric effects and conditions with an effect belong in effects only, so either one anywhere
  // inside makes the formula illegal.
  if (node.is(Connective::Nef) || node.is(Connective::When)) return false;
  if (node.is(Connective::Comp)) return dialect == Dialect::Numeric;
  return std::ranges::all_of(node.sons, [&](const PlNode& son) { return is_wff(son, dialect); });
}

bool is_eff_literal(const PlNode& node, Dialect dialect) {
  if (node.is(Connective::Nef)) return dialect == Dialect::Numeric;
  // Just one negation is taken off, so a doubly negated atom is no literal.
  const PlNode& atom = node.is(Connective::Not) ? node.son() : node;
  if (dialect == Dialect::First && atom.is_equality()) {
    fail("\n%s: equality in effect! check input files\n\n", gparsed.domain_path.c_str());
  }
  return atom.is(Connective::Atom);
}

void wrap_in_conjunction(PlNode& node) {
  if (!node.is(Connective::And)) node = formula_node(Connective::And, std::move(node));
}

// Only a bare literal gets wrapped. A conjunction directly inside another one is rejected here,
// because an And is no literal.
bool make_conjunction_of_literals(PlNode& node, Dialect dialect) {
  wrap_in_conjunction(node);
  return std::ranges::all_of(node.sons, [&](const PlNode& son) { return is_eff_literal(son, dialect); });
}

PlNode unconditional(PlNode conjunction) { return formula_node(Connective::When, PlNode{}, std::move(conjunction)); }

// For an effect that starts with a quantifier or a condition.
bool make_conditional_effect(PlNode& effect, Dialect dialect) {
  // The pointer walks down through the quantifiers to the place where the condition belongs. A
  // quantified effect without one, All x p(x), thus becomes All x When(True, And(p(x))), with the
  // When inside the quantifier, where the condition can use the variable.
  PlNode* end = &effect;
  while (end->is(Connective::All)) end = &end->sons.front();
  if (!end->is(Connective::When)) *end = unconditional(std::move(*end));
  return is_wff(end->condition(), dialect) && make_conjunction_of_literals(end->sons.back(), dialect);
}

// And(p, When(c, q), Not r) becomes And(When(True, And(p, Not r)), When(c, And(q))). A nested
// conjunction of literals is flattened into the first group, but one that holds a When or a
// quantifier is illegal. On failure the tree stays partly moved from, so the effects must not be
// used afterwards.
bool make_effects(PlNode& effects, Dialect dialect) {
  wrap_in_conjunction(effects);
  PlNode literals{.connective = Connective::And};
  std::vector<PlNode> conditional;
  for (PlNode& effect : effects.sons) {
    if (effect.is(Connective::All) || effect.is(Connective::When)) {
      if (!make_conditional_effect(effect, dialect)) return false;
      conditional.push_back(std::move(effect));
    } else {
      if (!make_conjunction_of_literals(effect, dialect)) return false;
      for (PlNode& literal : effect.sons) literals.sons.push_back(std::move(literal));
    }
  }
  // With no plain literals the group is left out, so no empty unconditional effect arises.
  if (!literals.sons.empty()) conditional.insert(conditional.begin(), unconditional(std::move(literals)));
  effects.sons = std::move(conditional);
  return true;
}

// The numeric dialect computes the duration as the action starts, where it must not come out
// negative: no plan can hold such a step, so the action is not applicable there.
void require_nonnegative_duration(PlOperator& op) {
  // Only the first duration entry is read, and there must be one: front() on an empty list is
  // undefined.
  PlNode bound = comparison_node(Comparator::GreaterEqual, op.duration.front().value, number_exp("0"));
  bound.timing = Timing::AtStart;
  if (op.preconds.is(Connective::True)) {
    op.preconds = std::move(bound);
    return;
  }
  // An existing conjunction is extended in place, so the bound becomes one more conjunct beside
  // the old ones and no And is nested in another.
  if (!op.preconds.is(Connective::And)) op.preconds = formula_node(Connective::And, std::move(op.preconds));
  op.preconds.sons.push_back(std::move(bound));
}

bool make_adl_operator(PlOperator& op, Dialect dialect) {
  // The effects are rewritten while they are checked, and only if the precondition has passed.
  const char* const illegal = !is_wff(op.preconds, dialect)        ? "precondition"
                              : !make_effects(op.effects, dialect) ? "effects"
                                                                   : nullptr;
  if (illegal != nullptr) std::printf("\nop %s has illegal %s", op.name.c_str(), illegal);
  return illegal == nullptr;
}

}  // namespace

// The rewriting happens in place and stops at the first illegal operator, with the earlier ones
// already converted. It is meant to run once: a second run in the numeric dialect would add the
// duration bound to each durative action again.
bool make_adl_domain(Dialect dialect) {
  const bool numeric = dialect == Dialect::Numeric;
  const int display_info = numeric ? dis_gcmd_line.display_info : gcmd_line.display_info;
  if (display_info == kShowParsedTask) {
    print_parsed_task("original problem parsing is:", "goal state", dialect);
    print_metric(dialect);
    if (!numeric) print_preferences_and_constraints();
  }

  if (numeric) std::erase_if(gparsed.gorig_initial_facts, [](const PlNode& fact) { return fact.is(Connective::Not); });
  if (!is_wff(gparsed.gorig_goal_facts, dialect)) {
    std::printf("\nillegal goal formula");
    if (numeric) print_PlNode(gparsed.gorig_goal_facts, 0, dialect);
    return false;
  }
  for (PlOperator& op : gparsed.gloaded_ops) {
    // The bound is added before the check, which accepts it because the numeric dialect allows
    // comparisons in a precondition.
    if (numeric && op.durative) require_nonnegative_duration(op);
    if (!make_adl_operator(op, dialect)) return false;
  }

  if (display_info == kShowAdlForm) print_parsed_task("final ADL representation is:", "goal formula", dialect);
  return true;
}

}  // namespace korvex
