/*
 * Keeps the table of numeric entries in which expressions refer to their operands by number. The
 * index functions look an entry up and make it through `add_entry` on first use; the evaluators
 * then recurse from an entry down to its leaves. `gis_inertial` is kept alongside:
 * `mark_all_inertial` sets the marks once the fluents exist, and numeric effects made afterwards
 * clear them for all that depends on their fluent. `propagate_inertias` comes after the
 * expressions and effects, since it overwrites what is still marked.
 */
#include "frontend/numeric/composite_vars.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <tuple>

#include "frontend/connectivity.h"
#include "support/brel.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

// Inertia marks are handed out in whole blocks, so the first few entries made after the fluents
// start marked and later ones do not. That decides which constant expressions get folded.
constexpr int kInertiaBlock = 32;

// Operand order is part of the key, so a + b and b + a are two entries.
std::map<std::tuple<NumOp, int, int>, int> entry_of_operation;
std::map<std::uint32_t, int> entry_of_constant;

// `gcomp_var`, `gcomp_var_value` and `gis_inertial` grow together here, which keeps one number
// valid in all three.
int add_entry(NumOp op, int first, int second, float value) {
  CompositeNumVar& entry = gcomp_var.emplace_back();
  entry.op = op;
  entry.first_op = first;
  entry.second_op = second;
  gcomp_var_value.push_back(value);
  gis_inertial.resize(words_for(size_of(gcomp_var)));
  return size_of(gcomp_var) - 1;
}

int add_operation(NumOp op, int first, int second) {
  const int var = add_entry(op, first, second, 0);
  // An effect must not be evaluated here: `eval_comp_var` would write its result over the fluent's
  // initial value. It is also left out of `affects`, which lists values that depend on an operand.
  if (is_numeric_effect(op)) return var;
  gcomp_var_value[var] = eval_comp_var(var, gcomp_var_value);
  // For x + x the entry is listed twice under x. `sub_affects_list` copes, because the second
  // visit finds the bit already clear.
  for (const int operand : {first, second}) {
    if (operand != kNoOperand) gcomp_var[operand].affects.push_back(var);
  }
  return var;
}

bool may_change(int operand) { return operand != kNoOperand && !test_bit(gis_inertial, operand); }

// Recursion has to stop at these. A fluent with an initial value names itself in `first_op`, so
// descending into it would never end.
bool is_leaf(const CompositeNumVar& entry) { return entry.op == NumOp::FixNumber || entry.op == NumOp::Variable; }

}  // namespace

int index_of_constant(float value) {
  // Adding zero makes the two zeros one key.
  const auto [place, is_new] = entry_of_constant.try_emplace(std::bit_cast<std::uint32_t>(value + 0.0F));
  if (is_new) place->second = add_entry(NumOp::FixNumber, kNoOperand, kNoOperand, value);
  return place->second;
}

// The size is read before the entry is added, so `first_op` becomes the entry's own number. No
// lookup is made; the caller must not pass the same fluent twice.
int add_initial_fluent(float value) { return add_entry(NumOp::Variable, size_of(gcomp_var), kNoOperand, value); }

int index_of_undefined_fluent() {
  const auto [place, is_new] = entry_of_operation.try_emplace({NumOp::Variable, kNoOperand, kNoOperand});
  if (is_new) place->second = add_entry(NumOp::Variable, kNoOperand, kNoOperand, kUndefinedValue);
  return place->second;
}

int index_of_operation(NumOp op, int first, int second) {
  const auto [place, is_new] = entry_of_operation.try_emplace({op, first, second});
  if (is_new) place->second = add_operation(op, first, second);
  const int var = place->second;
  // This runs for reused entries too. For the first increase of a marked fluent f, f and its
  // dependents lose their marks here; f then counts as changeable, so the next line clears the
  // mark of the effect itself.
  if (is_numeric_effect(op) && !may_change(first)) sub_affects_list(first, gis_inertial);
  if (may_change(first) || may_change(second)) sub_affects_list(var, gis_inertial);
  return var;
}

void mark_all_inertial() {
  // Rounds up past the present size: with 40 entries, 40 / 32 + 1 = 2 blocks, so 64 bits are set
  // and entries 40 to 63 will start out marked.
  const int marked = (size_of(gcomp_var) / kInertiaBlock + 1) * kInertiaBlock;
  gis_inertial = make_bit_row(size_of(gcomp_var));
  for (int var = 0; var < marked; ++var) set_bit(gis_inertial, var);
}

void mark_fluents_of(int var, BitSpan fluents) {
  if (var == kNoOperand) return;
  const CompositeNumVar& entry = gcomp_var[var];
  if (!is_leaf(entry)) {
    mark_fluents_of(entry.first_op, fluents);
    mark_fluents_of(entry.second_op, fluents);
  } else if (entry.first_op != kNoOperand) {
    set_bit(fluents, entry.first_op);
  }
}

float apply_num_op(NumOp op, float first, float second) {
  switch (op) {
    case NumOp::Mul:
    case NumOp::ScaleUp: return first * second;
    case NumOp::Div:
    case NumOp::ScaleDown: return first / second;
    case NumOp::Minus:
    case NumOp::Decrease: return first - second;
    case NumOp::Plus:
    case NumOp::Increase: return first + second;
    case NumOp::UnaryMinus:
    // The sign is turned so that a lower value is better for both kinds of metric: 7 under
    // Maximize counts as -7.
    case NumOp::Maximize: return -first;
    case NumOp::Assign: return second;
    case NumOp::Less: return first < second;
    case NumOp::LessEqual: return first <= second;
    case NumOp::Equal: return first == second;
    case NumOp::Greater: return first > second;
    case NumOp::GreaterEqual: return first >= second;
    case NumOp::Minimize: return first;
    case NumOp::FixNumber:
    case NumOp::Variable: break;
  }
  fail("\nOperator %d not yet supported in expression evaluation\n\n", static_cast<int>(op));
}

float eval_comp_var(int var, std::span<float> values) {
  const CompositeNumVar& entry = gcomp_var[var];
  if (is_leaf(entry)) return values[var];
  const float first = eval_comp_var(entry.first_op, values);
  const float second = entry.second_op == kNoOperand ? 0 : eval_comp_var(entry.second_op, values);
  // The warning does not stop the division, whose result is used as it comes.
  // `try_num_eff_in_level` stores 0 instead.
  if (entry.op == NumOp::Div && second == 0) std::printf("\n\nWARNING: Division by zero in eval_comp_var\n\n");
  const float result = apply_num_op(entry.op, first, second);
  if (is_numeric_effect(entry.op)) values[entry.first_op] = result;
  return result;
}

float try_num_eff_in_level(int var, std::span<const float> source, std::span<float> target) {
  const CompositeNumVar& entry = gcomp_var[var];
  if (is_leaf(entry)) return target[var] = source[var];
  const bool is_effect = is_numeric_effect(entry.op);
  if (!is_effect && !is_arithmetic(entry.op)) end_run(ExitStatus::InputLost, "\n\nnot considered\n\n");

  // Taking the old value from `target` lets several effects on one fluent add up: from 3, two
  // increases by 2 give 5 and then 7, while the amounts are still read from `source`.
  const float first = is_effect ? target[entry.first_op] : try_num_eff_in_level(entry.first_op, source, target);
  const float second = entry.second_op == kNoOperand ? 0 : try_num_eff_in_level(entry.second_op, source, target);
  const bool divides_by_zero = (entry.op == NumOp::Div || entry.op == NumOp::ScaleDown) && second == 0;
  if (divides_by_zero) std::printf("\n\nWARNING: Division by zero in try_num_eff\n\n");
  return target[is_effect ? entry.first_op : var] = divides_by_zero ? 0 : apply_num_op(entry.op, first, second);
}

float round_duration(float duration) {
  // Adding 0.5 before cutting off rounds to the nearest step: 2.3456 becomes 2346.1, then 2346,
  // then 2.346. A duration of 0.0004 becomes 0.
  constexpr double kStepsPerUnit = 1000;
  return static_cast<float>(std::trunc(duration * kStepsPerUnit + 0.5) / kStepsPerUnit);
}

void sub_affects_list(int var, BitSpan bits) {
  clear_bit(bits, var);
  for (const int dependent : gcomp_var[var].affects) {
    // In `gis_inertial` the dependents of an unmarked entry are unmarked as well, so nothing is
    // missed by stopping at a clear bit.
    if (test_bit(bits, dependent)) sub_affects_list(dependent, bits);
  }
}

void propagate_inertias() {
  for (int var = 0; var < size_of(gcomp_var); ++var) {
    // The entry keeps its number and its initial value in `gcomp_var_value`, so expressions over
    // it still work. Its operands and its lists of dependents and actions are dropped.
    if (test_bit(gis_inertial, var) && gcomp_var[var].op != NumOp::FixNumber) gcomp_var[var] = {};
  }
  Brel.variable_durations = false;
  for (EfConn& effect : gef_conn) {
    if (!may_change(effect.duration_var)) continue;
    Brel.variable_durations = true;
    BitRow fluents = make_bit_row(size_of(gcomp_var));
    // This follows the folding above, so fluents that have become constants are no longer found. A
    // clear mark alone sets `variable_durations`; `duration_vars` is filled in only if a fluent
    // with an initial value remains.
    mark_fluents_of(effect.duration_var, fluents);
    if (count_bits(fluents) > 0) effect.duration_vars = std::move(fluents);
  }
}

}  // namespace korvex
