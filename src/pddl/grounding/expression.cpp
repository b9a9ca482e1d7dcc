/*
 * Replaces variables in numeric expressions and folds whatever is known before any action.
 * instantiate_exp works from the leaves up and asks constant_value about each rebuilt node, so one
 * number can make its parent foldable. decided then settles a comparison once both sides have
 * become numbers.
 */
#include "pddl/grounding/expression.h"

#include "pddl/grounding/initial_state.h"

namespace korvex {
namespace {

// The value of a node whose operands are already folded, if that is known before any action.
std::optional<double> constant_value(const ExpNode& exp) {
  if (exp.kind == ExpKind::FunctionHead) {
    if (gfunctions[exp.fluent.function].is_changed || !is_ground(exp.fluent)) return std::nullopt;
    return initial_value(exp.fluent);
  }
  // A number has no operands, so all_of would hold for it and front would read an empty vector.
  if (exp.is_number() || !std::ranges::all_of(exp.sons, &ExpNode::is_number)) return std::nullopt;
  const double left = exp.sons.front().value;
  // With a single operand, front and back are the same node, so unary minus needs no separate
  // case.
  const double right = exp.sons.back().value;
  switch (exp.kind) {
    case ExpKind::UnaryMinus: return -left;
    case ExpKind::Plus: return left + right;
    case ExpKind::Minus: return left - right;
    case ExpKind::Times: return left * right;
    default: return right == 0 ? std::nullopt : std::optional(left / right);
  }
}

}  // namespace

ExpNode instantiate_exp(const ExpNode& exp, Binding binding) {
  ExpNode result{.kind = exp.kind, .value = exp.value};
  if (exp.kind == ExpKind::FunctionHead) result.fluent = instantiated(exp.fluent, binding);
  result.sons.reserve(exp.sons.size());
  for (const ExpNode& son : exp.sons) result.sons.push_back(instantiate_exp(son, binding));
  // The operands must be folded by now: 2 + 3 * 4 first becomes 2 + 12, then 14.
  if (const std::optional<double> value = constant_value(result)) return {.value = *value};
  return result;
}

Comparison instantiate_comparison(const Comparison& comparison, Binding binding) {
  return {comparison.comp, instantiate_exp(comparison.lh, binding), instantiate_exp(comparison.rh, binding)};
}

// Nothing means that the truth is still open, which callers must keep apart from false.
std::optional<bool> decided(const Comparison& comparison) {
  if (!comparison.lh.is_number() || !comparison.rh.is_number()) return std::nullopt;
  return dis_number_comparison_holds(comparison.comp, comparison.lh.value, comparison.rh.value);
}

bool var_used_in_exp(int variable, const ExpNode& exp) {
  if (exp.kind == ExpKind::FunctionHead) return var_used_in(variable, exp.fluent);
  return std::ranges::any_of(exp.sons, [&](const ExpNode& son) { return var_used_in_exp(variable, son); });
}

}  // namespace korvex
