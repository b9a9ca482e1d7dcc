/*
 * Derives anew what the action graph should hold and compares it with what is stored. `check_plan`
 * goes through the levels, builds five expected bit rows for each from its action and the
 * neighbouring levels, and prints and counts the differences. `check_consistency` recomputes the
 * numeric values of one level and ends the run at the first wrong one. Neither of them repairs the
 * graph.
 */
#include "localsearch/trace/graph_checks.h"

#include <cmath>
#include <cstdio>

#include "frontend/numeric/composite_vars.h"
#include "localsearch/graph/action_graph.h"
#include "localsearch/names.h"
#include "localsearch/numeric/values.h"
#include "support/fatal.h"

namespace korvex {
namespace {

BitRow expected_true_facts(const GraphLevel& level) {
  // Nothing lies below the first level, so its own row is taken as expected and shows no
  // difference.
  if (level.level == 0) return level.fact_vect;
  const GraphLevel& below = *vectlevel[level.level - 1];
  BitRow facts = below.noop_act_vect;
  if (below.has_action()) {
    const EfConn& action = gef_conn[below.action.position];
    // Deletes come before adds, so a fact that the action both deletes and adds at its end is
    // expected to be true.
    for_each_fact({action.dels_end}, [&](int fact) { clear_bit(facts, fact); });
    for_each_fact({action.adds_end}, [&](int fact) { set_bit(facts, fact); });
  }
  return facts;
}

BitRow expected_active_noops(const GraphLevel& level) {
  // No level follows the last one, so no fact is carried on from it.
  if (level.level == Brel.curr_plan_length) return make_bit_row(size_of(gft_conn));
  BitRow noops = level.fact_vect;
  if (level.has_action()) {
    const EfConn& action = gef_conn[level.action.position];
    for_each_common_bit(level.fact_vect, EF_FT_mutex[level.action.position], [&](int fact) {
      // A fact that is mutex with the action is not carried on, unless the action deletes it at
      // its end. Then the no-op stays active and the delete shows in the facts of the level above.
      if (!contains(action.dels_end, fact)) clear_bit(noops, fact);
    });
    for_each_fact({action.special.dels_start}, [&](int fact) { clear_bit(noops, fact); });
    // A fact added at the start of the action is carried on even if it was not true on this level,
    // and even if the action also deletes it at the start.
    for_each_fact({action.special.adds_start}, [&](int fact) { set_bit(noops, fact); });
  }
  return noops;
}

BitRow expected_used_facts(const GraphLevel& level) {
  BitRow facts = make_bit_row(size_of(gft_conn));
  for_each_use(level, [&](int entry, TimePoint) {
    // Numeric entries have no bit in the rows of facts.
    if (!is_numeric_entry(entry)) set_bit(facts, entry);
  });
  return facts;
}

BitRow expected_needed_facts(const GraphLevel& level) {
  // Built from the stored rows, which are checked on their own. A wrong bit in one of them is thus
  // reported there and not a second time here, if the needed facts agree with it.
  BitRow facts = level.used_vect;
  unite(facts, level.noop_prec_act_vect);
  return facts;
}

// Below a producer the no-op may be needed or not, depending on which came first.
BitRow expected_needed_noops(const GraphLevel& level) {
  BitRow noops = make_bit_row(size_of(gft_conn));
  if (level.level == Brel.curr_plan_length) return noops;
  for_each_bit(vectlevel[level.level + 1]->prec_vect, [&](int fact) {
    // A fact needed one level up is expected to be carried through this level unless the action
    // blocks it. If the action produces the fact, the stored bit is copied, so either value
    // passes.
    if (!level.blocks(fact) && (!level.produces(fact) || level.is_noop_needed(fact))) set_bit(noops, fact);
  });
  return noops;
}

int report_differences(const GraphLevel& level, const char* property, const BitRow& row, const BitRow& expected) {
  int faults = 0;
  for (std::size_t i = 0; i < row.size(); ++i) {
    // The exclusive or leaves just the bits that differ: 0110 against 0011 gives 0101, which is
    // two faults. Both rows must have the same number of words.
    for_each_bit_of_word(i, row[i] ^ expected[i], [&](int fact) {
      printf("\nERROR %s: %s is %d, expected %d, level %d", print_ft_name_string(fact).c_str(), property,
             test_bit(row, fact), test_bit(expected, fact), level.level);
      ++faults;
    });
  }
  return faults;
}

int check_level(const GraphLevel& level) {
  return report_differences(level, "true", level.fact_vect, expected_true_facts(level)) +
         report_differences(level, "used", level.used_vect, expected_used_facts(level)) +
         report_differences(level, "needed", level.prec_vect, expected_needed_facts(level)) +
         report_differences(level, "no-op active", level.noop_act_vect, expected_active_noops(level)) +
         report_differences(level, "no-op needed", level.noop_prec_act_vect, expected_needed_noops(level));
}

const char* operator_sign(NumOp op) {
  switch (op) {
    case NumOp::Mul: return "*";
    case NumOp::Div: return "/";
    case NumOp::Minus: return "-";
    case NumOp::UnaryMinus: return "unary -";
    case NumOp::Plus: return "+";
    case NumOp::Less: return "<";
    case NumOp::LessEqual: return "<=";
    case NumOp::Equal: return "=";
    default: return ">";
  }
}

[[noreturn]] void fail_on_wrong_value(int index, std::span<const float> values, float correct) {
  const CompositeNumVar& var = gcomp_var[index];
  printf("\n\n inconsistency in cvars array");
  if (var.op == NumOp::GreaterEqual) printf(", pos %d\n\n", index);
  printf("\nop: %s\nfirst   : %5d:%8f", operator_sign(var.op), var.first_op, values[var.first_op]);
  // Operations with one operand have no second index, so the values must not be read there.
  if (var.second_op != kNoOperand) printf("\nsecond  : %5d:%8f", var.second_op, values[var.second_op]);
  fail("\ncorrect : %8f\nreported: %8f\n", correct, values[index]);
}

}  // namespace

int check_plan(int last_level) {
  // A wrong `last_level` is only printed. It does not count as a fault, and the check covers the
  // whole graph regardless.
  if (last_level != Brel.curr_plan_length) {
    printf("\nCheck Plan max_time error... %d %d", last_level, Brel.curr_plan_length);
  }
  printf("\nCheck Plan... check:%d, max %d", __LINE__, Brel.curr_plan_length);
  int faults = 0;
  for (int number = 0; number < size_of(vectlevel); ++number) {
    const GraphLevel& level = *vectlevel[number];
    // The expected rows find the neighbouring levels by this number, so a wrong one ends the run
    // before the level is checked.
    if (level.level != number) {
      fail("\n MODIFIED 0, vectlevel %d, level %d\n ERROR level %d\n", level.level, number, number);
    }
    faults += check_level(level);
  }
  printf("\n");
  return faults;
}

void check_consistency(int level) {
  const std::vector<float>& values = vectlevel[level]->values;
  for (int index = 0; index < size_of(values); ++index) {
    const CompositeNumVar& var = gcomp_var[index];
    // Only arithmetic and comparisons are recomputed from operands. Other entries are passed over.
    if (!is_arithmetic(var.op) && !is_comparison(var.op)) continue;
    // Tested before the evaluation, which would divide by this value.
    if (var.op == NumOp::Div && values[var.second_op] == 0) fail("\n\n check_consistency: div by 0\n");
    // The operands are taken as stored, not recomputed in turn. An entry that agrees with a wrong
    // operand therefore passes, and the fault shows at the operand if that is itself computed.
    const float correct = eval_comp_var_non_recursive(index, values);
    if (std::fabs(values[index] - correct) > kNumericTolerance) fail_on_wrong_value(index, values, correct);
  }
}

}  // namespace korvex
