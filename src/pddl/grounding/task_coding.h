// Turns the names in the prepared parse trees into numbers, checking declarations, arities and
// types on the way. Each front end calls these steps after `collect_all_strings`, and adds its own.
#pragma once

#include "pddl/grounding/lifted_task.h"

namespace korvex {

// The variables that a name may refer to, outermost first. A variable's number is its place.
using Scope = std::vector<Variable>;

Fluent make_Fluent(const TokenList& head, const Scope& scope);
ExpNode make_ExpNode(const ParseExpNode& exp, const Scope& scope);

// An expression of the problem file, such as the metric, which binds no variable.
ExpNode code_problem_expression(const ParseExpNode& exp);

// Fills `gfull_initial` and `gfull_fluents_initial`.
void code_initial_state();

void code_goal();

// Appends to `goperators`. Gives false, after a warning, when some parameter has no object to take.
bool code_operator(const PlOperator& parsed);

// Gives each entry of `gtils` its fact.
void code_timed_literals();

}  // namespace korvex
