/*
 * Prints the ground task and its numeric expressions as text. The two large dumps start from
 * print_parser_info_for_debug and walk the global tables by index, using the initial values in
 * gcomp_var_value. Both reach print_cvar_tree for expressions, which calls itself for operands and
 * print_NumVar for plain fluents. Those two take the values as a parameter, so a caller can show
 * the same expression in another state, such as one level of the action graph.
 */
#include "localsearch/trace/task_dumps.h"

#include <cstdio>
#include <cstdlib>

#include "frontend/connectivity.h"
#include "frontend/numeric/composite_vars.h"
#include "frontend/numeric/initial_fluents.h"
#include "localsearch/names.h"
#include "pddl/grounding/name_tables.h"
#include "support/containers.h"
#include "support/options.h"

namespace korvex {
namespace {

constexpr int kCompositeVarsDisplay = 141;
constexpr int kConnectivityDisplay = 142;
constexpr const char* kRule = "\n------------------------------------------------------------";

const char* operator_name(const CompositeNumVar& var) { return goperator_table[static_cast<int>(var.op)]; }

// The operand of a Variable entry is the number of a fluent, not of a composite variable, so just
// the number is printed. For other operators the operand is a composite variable and its tree
// follows, unless the slot is empty.
void print_operand(const char* label, const CompositeNumVar& var, int operand) {
  printf("\n%s:%d\n", label, operand);
  if (var.op != NumOp::Variable && operand != kNoOperand) print_cvar_tree(operand, gcomp_var_value);
}

void print_composite_vars() {
  // Fluents and composite variables are numbered alike here: the value of fluent n is read from
  // place n of the composite variables' values.
  for (int fluent = 0; fluent < size_of(gfullnum_initial); ++fluent) {
    printf("%s\nNumVar %d:", kRule, fluent);
    print_NumVar(fluent, gcomp_var_value);
  }
  for (int index = 0; index < size_of(gcomp_var); ++index) {
    const CompositeNumVar& var = gcomp_var[index];
    printf("%s\nCompVar %d:%s", kRule, index, kRule);
    printf(test_bit(gis_inertial, index) ? "\n******INERTIAL******" : "\n******DYNAMIC*******");
    printf("\nOPERATOR     :%s", operator_name(var));
    print_operand("first_op     ", var, var.first_op);
    print_operand("second_op    ", var, var.second_op);
    printf("\nvalue        :%f\n\nAffects vars :", gcomp_var_value[index]);
    for (const int dependent : var.affects) printf(" %d", dependent);
  }
}

void print_entries(const char* heading, const std::vector<int>& entries) {
  printf("\n----------%s:", heading);
  for (const int entry : entries) {
    printf("\n");
    // Condition and effect lists mix facts with numeric entries, and the two index different
    // tables. The test has to come before the lookup. A numeric entry may be passed on with its
    // sign, since the tree printer drops it.
    if (is_numeric_entry(entry)) {
      print_cvar_tree(entry, gcomp_var_value);
    } else {
      printf("%s", print_ft_name_string(entry).c_str());
    }
  }
}

void print_effect_numbers(const char* heading, const std::vector<int>& effects) {
  printf("\n----------%s:", heading);
  for (const int effect : effects) printf("\neffect %d", effect);
}

void print_effect(int index) {
  const EfConn& effect = gef_conn[index];
  printf("\n\neffect %d of op %d: %s\ncost %f, duration %f ", index, effect.op, print_op_name_string(effect.op).c_str(),
         effect.cost, effect.duration);
  // A negative number means that the effect has no duration expression, so there is no tree to
  // print.
  if (effect.duration_var >= 0) print_cvar_tree(effect.duration_var, gcomp_var_value);
  print_entries("PCS START", effect.pcs_start);
  print_entries("PCS OVERALL", effect.special.pcs_overall);
  print_entries("PCS END", effect.special.pcs_end);
  print_entries("ADDS START", effect.special.adds_start);
  print_entries("ADDS END", effect.adds_end);
  print_entries("DELS START", effect.special.dels_start);
  print_entries("DELS END", effect.dels_end);
  print_effect_numbers("IMPLIEDS", {});  // an operator's only effect implies no other
}

void print_connectivity_graph() {
  printf("\n\ncreated connectivity graph as follows:\n\n------------------OP ARRAY:-----------------------");
  for (int op = 0; op < size_of(gop_conn); ++op) {
    printf("\n\nOP: %s, derived predicate %d", print_op_name_string(op).c_str(), gop_conn[op].derived_rule);
    print_effect_numbers("EFFS", gop_conn[op].E);
  }
  printf("\n\n-------------------EFFECT ARRAY:----------------------");
  for (int effect = 0; effect < size_of(gef_conn); ++effect) print_effect(effect);
  printf("\n\n----------------------FT ARRAY:-----------------------------");
  for (int fact = 0; fact < size_of(gft_conn); ++fact) {
    printf("\n\nFT %d: %s rand: %d", fact, print_ft_name_string(fact).c_str(), gft_conn[fact].rand);
    print_effect_numbers("PRE COND OF", gft_conn[fact].pre_cond_of);
    print_effect_numbers("ADD BY", gft_conn[fact].add_by);
    print_effect_numbers("DEL BY", gft_conn[fact].del_by);
  }
}

}  // namespace

// Each dump is tied to exactly one display level; any other level prints nothing.
void print_parser_info_for_debug() {
  if (gcmd_line.display_info == kCompositeVarsDisplay) print_composite_vars();
  if (gcmd_line.display_info == kConnectivityDisplay) print_connectivity_graph();
}

void print_NumVar(int fluent, std::span<const float> values) {
  // The empty operand is no valid index, so it is caught before the fluent table is read.
  if (fluent == kNoOperand) {
    printf("NULL");
    return;
  }
  const Fluent& head = gfullnum_initial[fluent];
  printf("%s(", gfunctions[head.function].name.c_str());
  for (int place = 0; place < arity_of(head); ++place) {
    printf("%s%s", place == 0 ? "" : " ", gconstants[head.args[place]].c_str());
  }
  // The span is indexed by the fluent's own number, so it has to be laid out like gcomp_var_value.
  printf(") = %f", values[fluent]);
}

// The parser bounds the depth of expressions.
void print_cvar_tree(int var, std::span<const float> values) {
  // Entries 7 and -7 name the same variable, so both the entry and its value are looked up by the
  // absolute number.
  const CompositeNumVar& entry = gcomp_var[std::abs(var)];
  // Constants and plain fluents end the recursion. A constant is printed bare, without brackets.
  if (entry.op == NumOp::FixNumber) {
    printf(" %f ", values[std::abs(var)]);
    return;
  }
  printf("( ");
  if (entry.op == NumOp::Variable) {
    print_NumVar(entry.first_op, values);
  } else {
    printf("%s", operator_name(entry));
    // An operator with a single operand leaves the other slot empty, and that slot is skipped.
    // With an operator named +, a fluent worth 20 and the constant 5, the output is "( + (
    // FUEL(TRUCK1) = 20.000000 )  5.000000  )".
    for (const int operand : {entry.first_op, entry.second_op}) {
      if (operand == kNoOperand) continue;
      printf(" ");
      print_cvar_tree(operand, values);
    }
  }
  printf(" )");
}

}  // namespace korvex
