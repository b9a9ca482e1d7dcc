// From the parsed numbers of an action, the goal or the metric to composite variables.
#pragma once

#include <span>
#include <string>

#include "pddl/parse_tree.h"

namespace korvex {

// The ground action in which an expression stands. It is empty for the goal and the metric.
struct ActionScope {
  const PlOperator* op = nullptr;
  std::span<const int> args = {};  // the object of each parameter
  int duration_var = -1;           // what ?duration stands for
};

// The place of a parameter among those of `op`, or -1.
int parameter_place(const PlOperator& op, const std::string& name);

// The composite variable of an expression, or of a comparison or numeric effect. It is made, after
// its operands, unless it exists.
int index_in_cvars_of_expression(const ParseExpNode& exp, const ActionScope& scope);
int index_in_cvars_of_expression(const PlNode& node, const ActionScope& scope);

// Whether the action's duration or one of its effects reads a fluent without an initial value.
bool reads_undefined_fluent(const ActionScope& action);

}  // namespace korvex
