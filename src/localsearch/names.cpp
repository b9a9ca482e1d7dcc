/*
 * Builds the text from the shared name functions, adding only prefixes, brackets and fixed words
 * for special cases.
 */
#include "localsearch/names.h"

#include "frontend/connectivity.h"
#include "pddl/ground_task.h"
#include "pddl/names.h"

namespace korvex {

std::string print_ft_name_string(int fact) {
  return is_numeric_entry(fact) ? "Derived NUM fact  " : dis_ft_name_string(fact);
}

// Numeric entries are not caught here; `fact` must index `grelevant_facts`.
std::string print_noop_name_string(int fact) { return "NOOP_" + fact_string(grelevant_facts[fact]); }

std::string print_op_name_string(int op) {
  if (op == kInitialAction) return "A_start";
  return gop_conn[op].is_goal_action() ? op_name(op) : '(' + op_name(op) + ')';
}

}  // namespace korvex
