/*
 * Derives per-action numeric tables from the composite variables and the effects' condition and
 * add lists. Comparisons that can never be evaluated are first turned into constants and marked
 * inertial. The later steps build on that: the operand count leaves inertial entries out, and the
 * search for unappliable actions looks for constant conditions that are false. In the lists a
 * numeric entry is the negated index of its composite variable.
 */
#include "localsearch/numeric/numeric_actions.h"

#include <algorithm>

#include "frontend/numeric/composite_vars.h"
#include "localsearch/effect_lists.h"
#include "localsearch/numeric/values.h"
#include "support/fatal.h"

namespace korvex {
namespace {

constexpr int kMaxRvals = 19;

// The changing entries below `root`, each as often as it occurs.
void check_number_of_operands(int root) {
  // Serves as queue and result at once, so it is walked by index while it grows. The root is not
  // counted: s + s with s = a + b gives s, s, a, b, a, b, which is 6 operands if none is inertial.
  std::vector<int> found = {root};
  for (int i = 0; i < size_of(found); ++i) {
    const CompositeNumVar& var = gcomp_var[found[i]];
    if (!is_arithmetic(var.op)) continue;
    for (const int operand : {var.first_op, var.second_op}) {
      if (operand != kNoOperand && !test_bit(gis_inertial, operand)) found.push_back(operand);
    }
    if (size_of(found) - 1 > kMaxRvals) fail("\n\nMax number of Rvals reached; increase max_r_vals\n\n");
  }
}

void describe_effects(const std::vector<int>& adds, bool at_start, std::vector<NumEffectDesc>& descriptors) {
  for (const int entry : adds) {
    if (!is_numeric_entry(entry)) continue;
    check_number_of_operands(gcomp_var[-entry].second_op);
    descriptors.push_back({.effect_var = -entry, .fluent = gcomp_var[-entry].first_op, .at_start = at_start});
  }
}

template <class Test>
bool has_condition(const EfConn& action, Test test) {
  return std::ranges::any_of(kTimePoints,
                             [&](TimePoint point) { return std::ranges::any_of(conditions_at(action, point), test); });
}

}  // namespace

void make_false_all_checks_on_not_init() {
  // Operands come before the entries over them, so one pass finds all that is undefined.
  std::vector<bool> undefined(gcomp_var.size());
  for (int index = 0; index < size_of(gcomp_var); ++index) {
    CompositeNumVar& var = gcomp_var[index];
    if (var.op == NumOp::Variable && var.first_op == kNoOperand) undefined[index] = true;
    if (!undefined[index]) continue;
    for (const int dependent : var.affects) undefined[dependent] = true;
    if (!is_comparison(var.op)) continue;
    // Replaces the whole entry, `affects` included, so the mark has to be passed on before this.
    // Arithmetic entries only pass it on and stay as they are.
    var = CompositeNumVar();
    gcomp_var_value[index] = 0;
    set_bit(gis_inertial, index);
  }
}

void create_descnumeff_of_efconns() {
  descnumeff.assign(gef_conn.size(), {});
  for (int effect = 0; effect < size_of(gef_conn); ++effect) {
    describe_effects(gef_conn[effect].adds_end, false, descnumeff[effect]);
    describe_effects(gef_conn[effect].special.adds_start, true, descnumeff[effect]);
  }
}

void set_numeric_flag() {
  for (EfConn& action : gef_conn) {
    action.is_numeric = has_condition(action, is_numeric_entry) ||
                        std::ranges::any_of(action.adds_end, is_numeric_entry) ||
                        std::ranges::any_of(action.special.adds_start, is_numeric_entry);
  }
}

void remove_unappliable_actions() {
  // No effect changes a constant, so its present value is final. The comparisons made false above
  // have value 0, which fails the test against 0.5.
  const auto never_holds = [](int entry) {
    return is_numeric_entry(entry) && gcomp_var[-entry].op == NumOp::FixNumber &&
           !comparison_holds(entry, gcomp_var_value);
  };
  gis_not_appliable = make_bit_row(size_of(gef_conn));
  for (int effect = 0; effect < size_of(gef_conn); ++effect) {
    if (has_condition(gef_conn[effect], never_holds)) set_bit(gis_not_appliable, effect);
  }
}

}  // namespace korvex
