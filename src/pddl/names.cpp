/*
 * Turns coded facts, fluents and operators back into text by looking up their numbers in global
 * name tables. Both fact forms share the predicate and argument lookups and differ in where the
 * brackets go; the printing functions send such strings to standard output.
 */
#include "pddl/names.h"

#include <cstdio>

#include "pddl/ground_task.h"
#include "pddl/grounding/name_tables.h"

namespace korvex {
namespace {

constexpr const char* kGoalReachedName = "GOAL-REACHED";

std::string predicate_name(const Fact& fact) {
  // Only numbers from zero up index the table; the built-in comparisons have negative ones and get
  // their sign here.
  if (fact.predicate >= 0) return gpredicates[fact.predicate].name;
  return fact.predicate == kEqualPredicate ? "=" : "!=";
}

// With a blank before each argument.
std::string arguments_string(std::span<const int> args) {
  std::string text;
  for (const int argument : args) {
    text += ' ';
    text += is_variable(argument) ? 'x' + std::to_string(decode_variable(argument)) : gconstants[argument];
  }
  return text;
}

}  // namespace

std::string fact_string(const Fact& fact) {
  if (fact.predicate == kGoalReachedPredicate) return kGoalReachedName;
  // Cuts the blank before the first argument. Without arguments there is nothing to cut, and the
  // text ends in "()".
  return predicate_name(fact) + '(' + arguments_string(args_of(fact)).erase(0, 1) + ')';
}

std::string dis_fact_string(const Fact& fact) {
  if (fact.predicate == kGoalReachedPredicate) return kGoalReachedName;
  return '(' + predicate_name(fact) + arguments_string(args_of(fact)) + ')';
}

std::string fluent_string(const Fluent& fluent) {
  return '(' + gfunctions[fluent.function].name + arguments_string(args_of(fluent)) + ')';
}

std::string dis_ft_name_string(int fact) { return dis_fact_string(grelevant_facts[fact]); }

std::string op_name(int op) {
  const OpConn& conn = gop_conn[op];
  return conn.is_goal_action() ? "REACH-GOAL" : std::string(conn.name) + arguments_string(conn.args);
}

void print_ft_name(int fact) { std::printf("%s", fact_string(grelevant_facts[fact]).c_str()); }

void print_op_name(int op) {
  if (op == kUnreachableAction) {
    std::puts("UNREACHEABLE");
  } else if (op == kInitialAction) {
    std::puts("INITIAL_ACTION");
  } else {
    std::printf("%s", op_name(op).c_str());
  }
}

}  // namespace korvex
