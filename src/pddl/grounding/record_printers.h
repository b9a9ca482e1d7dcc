// Prints the coded records on standard output, as the first road's stage dumps show them. That road
// has no comparisons and no numeric effects in these records.
#pragma once

#include <span>
#include <string>

#include "pddl/grounding/templates.h"

namespace korvex {

// The name of a type, or how it was made.
std::string type_string(int type);

void print_Fact(const Fact& fact);
void print_Wff(const WffNode& wff, int indent);
void print_Operator(const Operator& op);
void print_NormOperator(const NormOperator& op);
void print_MixedOperator(const MixedOperator& mixed, std::span<const Effect> effects);
void print_PseudoAction(const PseudoAction& action);

}  // namespace korvex
