/*
 * Computes the values that follow from numeric effects. For a level, the old values are copied,
 * the effects of one time point are applied to the copy, and only entries that depend on a changed
 * fluent are recomputed. The common level instead takes one effect at a time in place and
 * recomputes everything except comparisons that already hold. Both rely on operands having lower
 * numbers than the entries over them.
 */
#include "localsearch/numeric/values.h"

#include <bit>
#include <cmath>
#include <cstdio>

#include "frontend/numeric/composite_vars.h"
#include "localsearch/numeric/numeric_actions.h"
#include "localsearch/trace/task_dumps.h"
#include "support/brel.h"

namespace korvex {
namespace {

// The entries whose operands have changed. Empty between calls.
BitRow stale;

bool is_computed(NumOp op) { return is_arithmetic(op) || is_comparison(op); }

void mark_dependents(int var) {
  for (const int dependent : gcomp_var[var].affects) set_bit(stale, dependent);
}

// An entry's dependents have higher numbers, so one ascending pass reaches them all.
void refresh_cvars(std::span<float> values) {
  for (std::size_t i = 0; i < stale.size(); ++i) {
    // Reads the word again each time, because recomputing an entry may mark a dependent in the
    // same word. That dependent has a higher bit, so no entry is passed too early.
    while (stale[i] != 0) {
      const int var = static_cast<int>(i) * kBitsPerWord + std::countr_zero(stale[i]);
      clear_bit(stale, var);
      if (!is_computed(gcomp_var[var].op)) continue;
      values[var] = eval_comp_var_non_recursive(var, values);
      mark_dependents(var);
    }
  }
}

void apply_effect(int effect_var, std::span<const float> before, std::span<float> after) {
  const CompositeNumVar& effect = gcomp_var[effect_var];
  // The target accumulates in `after` while the operand comes from `before`: increases by 2 and by
  // 3 take 5 to 7 and then 10, and neither sees the other's change in its operand.
  after[effect.first_op] = apply_num_op(effect.op, after[effect.first_op], before[effect.second_op]);
}

}  // namespace

float eval_comp_var_non_recursive(int var, std::span<const float> values) {
  const CompositeNumVar& entry = gcomp_var[var];
  const float first = values[entry.first_op];
  const float second = entry.second_op == kNoOperand ? 0 : values[entry.second_op];
  if (entry.op == NumOp::Equal) return std::fabs(first - second) <= kNumericTolerance ? 1 : 0;
  return apply_num_op(entry.op, first, second);
}

void refresh_all_cvars(std::span<float> values) {
  for (int var = 0; var < size_of(values); ++var) {
    if (is_computed(gcomp_var[var].op)) values[var] = eval_comp_var_non_recursive(var, values);
  }
}

void apply_numeric_effects(int action, TimePoint point, const std::vector<float>& before, std::vector<float>& after) {
  // The two vectors must be distinct, or a later effect would read what an earlier one has
  // written.
  after = before;
  stale.resize(words_for(size_of(gcomp_var)));
  for (const NumEffectDesc& effect : descnumeff[action]) {
    if (effect.at_start != (point == TimePoint::Start)) continue;
    apply_effect(effect.effect_var, before, after);
    mark_dependents(effect.fluent);
  }
  refresh_cvars(after);
}

bool is_num_prec_satisfied_in_common_level(int comparison) {
  const bool holds = comparison_holds(comparison, common_values);
  if (traces_at(4)) {
    printf("\n %s num prec in common level", holds ? "Supported" : "Not supported");
    print_cvar_tree(comparison, common_values);
  }
  return holds;
}

void apply_numeric_effect_in_common_level(int effect) {
  apply_effect(-effect, common_values, common_values);
  for (int var = 0; var < size_of(common_values); ++var) {
    const NumOp op = gcomp_var[var].op;
    // With x = 5 and a true x >= 5, a decrease to 3 recomputes the expressions over x but leaves
    // the comparison at 1.
    if (is_arithmetic(op) || (is_comparison(op) && !comparison_holds(var, common_values))) {
      common_values[var] = eval_comp_var_non_recursive(var, common_values);
    }
  }
}

}  // namespace korvex
