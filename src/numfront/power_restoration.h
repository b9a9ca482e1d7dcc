// The rewriting of `DomainClass::PowerRestoration`. The rules of that domain are used negated, which
// the closure over derived facts cannot express cheaply, so the parsed task gets complementary
// predicates and two rules of its own for them. The numeric front end calls it before grounding.
#pragma once

#include "pddl/parse_tree.h"

namespace korvex {

// Whether a domain, read in either dialect, has the declarations, rules and actions that the
// rewriting relies on. Classification asks before it chooses the class.
bool has_power_restoration_shape(const ParsedTask& domain);

// Rewrites `gparsed`, whose domain must have that shape.
void rewrite_power_restoration();

}  // namespace korvex
