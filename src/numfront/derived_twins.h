// The negations of derived facts that a condition or the goal asks for. The closure of a state
// decides them, stratum by stratum; the connectivity graph is built with them in mind.
#pragma once

#include <string_view>
#include <vector>

namespace korvex {

inline constexpr std::string_view kRulePrefix = "deripred";

struct DerivedTwin {
  int twin = 0;
  int fact = 0;  // the one that it negates
};

// By stratum: the facts of one stratum are derived without the twins of that or a later one.
inline std::vector<std::vector<DerivedTwin>> derived_twins;

// Fills `derived_twins` from the final actions, and gives each twin an action that adds it. That one
// is never applied: it stands in a relaxed plan for the steps that would take the fact's support
// away. Ends the run when a predicate depends on its own negation.
void collect_derived_twins();

}  // namespace korvex
