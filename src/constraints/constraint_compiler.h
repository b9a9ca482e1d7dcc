// Compiles the preferences and trajectory constraints of `gparsed` into ordinary planning structure,
// right after both files are read on the numeric road. Each gets a marker predicate, and each of its
// conditions an operator that adds the marker. No search applies these operators: they exist so that
// grounding turns a condition into effects, and the condition holds where one of those is applicable.
#pragma once

#include <string>

#include "pddl/parse_tree.h"

namespace korvex {

// `DomainClass::Storage`: what each pair of incompatible neighbours costs.
inline float compatible_weight = 0;

// `DomainClass::Storage` states incompatibility over two crates and two areas. That is too large to
// ground, so it is left uncompiled and judged directly.
bool is_compatibility_constraint(const PrefNode& preference);

// "ALWAYS", "ATMOSTONCE" and so on. Ends the run for a kind that is no modal operator.
const char* kind_word(ConKind kind);

void dis_add_constraints();

}  // namespace korvex
