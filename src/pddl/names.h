// The texts by which traces and messages name facts, fluents and operators. The first road writes
// AT(TRUCK DEPOT) and the numeric side (AT TRUCK DEPOT); variable k shows as "xk".
#pragma once

#include <string>

#include "pddl/fact.h"

namespace korvex {

// Stand in for an operator number where a fact has no achiever, or holds from the start.
inline constexpr int kUnreachableAction = -1;
inline constexpr int kInitialAction = -2;

std::string fact_string(const Fact& fact);
std::string dis_fact_string(const Fact& fact);
std::string fluent_string(const Fluent& fluent);

// "(NAME ARG)" for a relevant fact.
std::string dis_ft_name_string(int fact);

// On standard output, without a line end.
void print_ft_name(int fact);

// "NAME ARG", as `op_name` gives it. Only the two stand-ins above end with a line end.
void print_op_name(int op);

}  // namespace korvex
