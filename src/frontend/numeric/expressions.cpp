/*
 * Translates parsed expressions, comparisons and numeric effects into entry numbers of
 * `gcomp_var`. Parts made of numbers alone are folded first; the rest is resolved recursively,
 * with names looked up through the `ActionScope` and fluents through `find_initial_fluent`. The
 * initial fluents must be registered beforehand, or a fluent would be taken for one without a
 * value. `reads_undefined_fluent` walks the same trees but makes no entries.
 */
#include "frontend/numeric/expressions.h"

#include <algorithm>
#include <optional>

#include "frontend/numeric/composite_vars.h"
#include "frontend/numeric/initial_fluents.h"
#include "frontend/reduction.h"
#include "pddl/grounding/name_tables.h"
#include "support/fatal.h"

namespace korvex {
namespace {

[[noreturn]] void reject_expression() { fail("\n\nindex_in_cvars_of_expression: shouldnt get here\n\n"); }

std::optional<NumOp> arithmetic_of(ParseExpKind kind) {
  switch (kind) {
    case ParseExpKind::UnaryMinus: return NumOp::UnaryMinus;
    case ParseExpKind::Plus: return NumOp::Plus;
    case ParseExpKind::Minus: return NumOp::Minus;
    case ParseExpKind::Times: return NumOp::Mul;
    case ParseExpKind::Divide: return NumOp::Div;
    default: return std::nullopt;
  }
}

NumOp operation_of(Comparator comparator) {
  switch (comparator) {
    case Comparator::Less: return NumOp::Less;
    case Comparator::LessEqual: return NumOp::LessEqual;
    case Comparator::Equal: return NumOp::Equal;
    case Comparator::GreaterEqual: return NumOp::GreaterEqual;
    case Comparator::Greater: return NumOp::Greater;
    case Comparator::None: break;
  }
  // Reached by `Comparator::None`, which has no operation.
  reject_expression();
}

NumOp operation_of(NumericEffectKind kind) {
  switch (kind) {
    case NumericEffectKind::Assign: return NumOp::Assign;
    case NumericEffectKind::ScaleUp: return NumOp::ScaleUp;
    case NumericEffectKind::ScaleDown: return NumOp::ScaleDown;
    case NumericEffectKind::Increase: return NumOp::Increase;
    case NumericEffectKind::Decrease: return NumOp::Decrease;
  }
  reject_expression();
}

// The value of an expression that is made of numbers alone.
std::optional<float> evaluate_exp(const ParseExpNode& exp) {
  if (exp.kind == ParseExpKind::Number) return static_cast<float>(exp.number());
  const std::optional<NumOp> op = arithmetic_of(exp.kind);
  // An empty `op` covers fluents, ?duration and anything else that is not arithmetic. It leaves
  // `left` empty, so the function returns before `op` is dereferenced or a right son is asked for.
  const std::optional<float> left = op ? evaluate_exp(exp.leftson()) : std::nullopt;
  if (!left) return std::nullopt;
  // A unary minus has no right son; its left value fills the place, and `apply_num_op` ignores it.
  const std::optional<float> right = op == NumOp::UnaryMinus ? left : evaluate_exp(exp.rightson());
  if (!right) return std::nullopt;
  return apply_num_op(*op, *left, *right);
}

int object_of(const std::string& name, const ActionScope& scope) {
  // Parameters are tried first, so one that shares its name with a constant hides it. A parameter
  // beyond the bound `args` has no object yet and falls through to the constants.
  const int place = scope.op ? parameter_place(*scope.op, name) : -1;
  if (place != -1 && place < size_of(scope.args)) return scope.args[place];
  const int object = position_in_constants_table(name);
  if (object != -1) return object;
  if (scope.op) fail("\n\nget_index_of_constant: constant name %s not found in params\n\n", name.c_str());
  fail("\n\nObject name %s not found in objects table\n\n", name.c_str());
}

Fluent create_numvar_from_fn_head(const TokenList& head, const ActionScope& scope) {
  const char* name = head.front().c_str();
  Fluent fluent{.function = position_in_functions_table(name)};
  if (fluent.function == -1) fail("\n\nFunction name %s not found in function table\n\n", name);
  const int arity = arity_of(fluent);
  // The first token is the function's name: (distance a b) has three tokens and needs an arity of
  // 2. The test precedes the loop, which reads one token for each declared argument.
  if (size_of(head) - 1 != arity) {
    fail("\nfunction %s is declared to have %d (not %d) arguments. check input files\n\n", name, arity,
         size_of(head) - 1);
  }
  for (int i = 0; i < arity; ++i) fluent.args[i] = object_of(head[i + 1], scope);
  return fluent;
}

int index_of_fluent(const TokenList& head, const ActionScope& scope) {
  const int var = find_initial_fluent(create_numvar_from_fn_head(head, scope));
  // Total time grows with the plan without any numeric effect saying so. Its mark has to go as
  // soon as something reads it, or `propagate_inertias` would freeze it at its initial value.
  if (var == kTotalTimeVar) sub_affects_list(var, gis_inertial);
  return var == -1 ? index_of_undefined_fluent() : var;
}

// One fluent without a value anywhere in the tree is enough. Numbers have no sons and count as
// defined.
bool is_undefined(const ParseExpNode& exp, const ActionScope& scope) {
  if (exp.kind == ParseExpKind::FunctionHead) {
    return find_initial_fluent(create_numvar_from_fn_head(exp.atom, scope)) == -1;
  }
  return std::ranges::any_of(exp.sons, [&](const ParseExpNode& son) { return is_undefined(son, scope); });
}

}  // namespace

int parameter_place(const PlOperator& op, const std::string& name) {
  const auto found = std::ranges::find(op.params, name, &TypedName::name);
  return found == op.params.end() ? -1 : static_cast<int>(found - op.params.begin());
}

int index_in_cvars_of_expression(const ParseExpNode& exp, const ActionScope& scope) {
  // Folding comes before the operands are visited, so (+ (f) (* 2 3)) yields entries for f, the
  // constant 6 and the sum, but none for 2 or 3.
  if (const std::optional<float> value = evaluate_exp(exp)) return index_of_constant(*value);
  if (exp.kind == ParseExpKind::FunctionHead) return index_of_fluent(exp.atom, scope);
  if (exp.kind == ParseExpKind::DurationVar) {
    // ?duration has a meaning only after the action's own duration has been coded, so durations
    // must be handled before effects and conditions.
    if (scope.duration_var == -1) fail("\n\nwarning! shouldn't be -1\n\n");
    return scope.duration_var;
  }
  const std::optional<NumOp> op = arithmetic_of(exp.kind);
  if (!op) reject_expression();
  // The operands are coded in separate statements, left before right. This gives them lower
  // numbers than the operation and keeps the numbering the same from run to run.
  const int first = index_in_cvars_of_expression(exp.leftson(), scope);
  const int second = op == NumOp::UnaryMinus ? kNoOperand : index_in_cvars_of_expression(exp.rightson(), scope);
  return index_of_operation(*op, first, second);
}

// The node must be a comparison or a numeric effect: whatever is not `Comp` is read by its `neft`.
// For an effect, `first` is the entry of the fluent it changes.
int index_in_cvars_of_expression(const PlNode& node, const ActionScope& scope) {
  const int first = index_in_cvars_of_expression(node.lh(), scope);
  const int second = index_in_cvars_of_expression(node.rh(), scope);
  return index_of_operation(node.is(Connective::Comp) ? operation_of(node.comp) : operation_of(node.neft), first,
                            second);
}

bool reads_undefined_fluent(const ActionScope& action) {
  const auto has_undefined_value = [&](const DurationConstraint& limit) { return is_undefined(limit.value, action); };
  const auto has_undefined_operand = [&](const PlNode& node) {
    return node.is(Connective::Nef) && (is_undefined(node.rh(), action) ||
                                        (node.neft != NumericEffectKind::Assign && is_undefined(node.lh(), action)));
  };
  return std::ranges::any_of(action.op->duration, has_undefined_value) ||
         has_node(action.op->effects, has_undefined_operand);
}

}  // namespace korvex
