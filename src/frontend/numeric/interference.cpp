/*
 * Works out which fluents actions write, read and test, and which actions can push an expression
 * or comparison in a wanted direction. The matrices are filled in one pass over `gef_conn`. For a
 * repair, `mark_candidates` first collects actions by the direction of their effects, then
 * `change_of_difference` tries each one on a copy of the values. Numeric members of the effect and
 * condition lists are negated entry numbers, hence the minus signs.
 */
#include "frontend/numeric/interference.h"

#include <cstdio>
#include <cstdlib>

#include "frontend/connectivity.h"
#include "frontend/numeric/composite_vars.h"
#include "frontend/numeric/initial_fluents.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

// An action must move a comparison by more than this to count as a repair.
constexpr float kLeastProgress = 0.01F;

void mark_effects(int ef, const std::vector<int>& adds) {
  for (const int entry : adds) {
    if (!is_numeric_entry(entry)) continue;
    const CompositeNumVar& effect = gcomp_var[-entry];
    mark_fluents_of(effect.first_op, l_vals[ef]);
    // Increases and decreases are entered in both matrices; assignments and scalings only in
    // `l_vals`.
    if (effect.op == NumOp::Increase || effect.op == NumOp::Decrease) mark_fluents_of(effect.first_op, lstar_vals[ef]);
    mark_fluents_of(effect.second_op, r_vals[ef]);
  }
}

void mark_conditions(int ef, const std::vector<int>& conditions) {
  for (const int entry : conditions) {
    if (is_numeric_entry(entry)) mark_fluents_of(-entry, tested_vars[ef]);
  }
}

// Marks the actions that may make the value of `var` grow, or shrink when `up` is false.
void mark_candidates(int var, bool up, BitSpan candidates) {
  const CompositeNumVar& entry = gcomp_var[var];
  // The wanted direction is passed down the tree. To make a > b - c true, a should grow and b - c
  // shrink, so b should shrink and c grow. The signs of factors and divisors are not considered,
  // which makes the result a list of candidates.
  const auto visit_operands = [&](bool first_up, bool second_up) {
    mark_candidates(entry.first_op, first_up, candidates);
    mark_candidates(entry.second_op, second_up, candidates);
  };
  switch (entry.op) {
    case NumOp::Mul:
    case NumOp::Plus: return visit_operands(up, up);
    case NumOp::Div:
    case NumOp::Minus:
    case NumOp::Greater:
    case NumOp::GreaterEqual: return visit_operands(up, !up);
    case NumOp::Less:
    case NumOp::LessEqual: return visit_operands(!up, up);
    case NumOp::UnaryMinus: return mark_candidates(entry.first_op, !up, candidates);
    case NumOp::FixNumber: return;
    case NumOp::Variable:
      // `note_change` may list an action twice; setting its bit again does no harm.
      for (const int action : up ? entry.increased_by : entry.decreased_by) set_bit(candidates, action);
      return;
    case NumOp::Equal: fail("\n\nGeneration of neighborhood for EQUAL_OP not yet implemented\n\n");
    default: std::printf("\n\nshouldnt get this op %d  here\n\n", static_cast<int>(entry.op));
  }
}

// By how much `action` raises the left side of a comparison against its right side.
float change_of_difference(const CompositeNumVar& comparison, int action, std::span<const float> values) {
  std::vector<float> after(values.begin(), values.end());
  // Both sides are recomputed from the leaves in `after`, so stored values of inner expressions
  // need no refresh.
  const auto difference = [&] {
    return eval_comp_var(comparison.first_op, after) - eval_comp_var(comparison.second_op, after);
  };
  const float before = difference();
  for (const int entry : gef_conn[action].adds_end) {
    // The amounts are read from `values`, the state before the action, and the results gather in
    // `after`.
    if (is_numeric_entry(entry)) try_num_eff_in_level(-entry, values, after);
  }
  return difference() - before;
}

}  // namespace

void set_lvals_and_rvals() {
  // The sizes are taken now, so the effects and the initial fluents must be complete.
  for (BitMatrix* matrix : {&l_vals, &lstar_vals, &r_vals, &tested_vars}) {
    *matrix = BitMatrix(size_of(gef_conn), size_of(gfullnum_initial));
  }
  for (int ef = 0; ef < size_of(gef_conn); ++ef) {
    const EfConn& effect = gef_conn[ef];
    mark_effects(ef, effect.adds_end);
    mark_effects(ef, effect.special.adds_start);
    mark_conditions(ef, effect.pcs_start);
    mark_conditions(ef, effect.special.pcs_overall);
    mark_conditions(ef, effect.special.pcs_end);
  }
}

std::vector<int> actions_that_raise(int var) {
  BitRow neighb_actions = make_bit_row(size_of(gef_conn));
  mark_candidates(var, true, neighb_actions);
  std::vector<int> actions;
  for_each_bit(neighb_actions, [&](int action) { actions.push_back(action); });
  return actions;
}

std::vector<int> create_neighborhood_for_compvar(int comparison, std::span<const float> values) {
  const int var = std::abs(comparison);
  const CompositeNumVar& entry = gcomp_var[var];
  const bool left_must_fall = entry.op == NumOp::Less || entry.op == NumOp::LessEqual;
  std::vector<int> repairs;
  // A comparison that `propagate_inertias` has folded is a constant by now and has no operands to
  // compare. It gets an empty list.
  if (!is_comparison(entry.op)) return repairs;
  for (const int action : actions_that_raise(var)) {
    const float change = change_of_difference(entry, action, values);
    // For "fuel >= 10" an action that adds 5 to fuel gives a change of 5 and is listed. For "fuel
    // <= 10" the sign is turned, -5 fails the test, and it is not.
    if ((left_must_fall ? -change : change) > kLeastProgress) repairs.push_back(action);
  }
  return repairs;
}

}  // namespace korvex
