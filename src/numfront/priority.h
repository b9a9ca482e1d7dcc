// Keeps the operators that the program made out of the numeric road's searches. The constraint
// table's set-up fills it; the successor function and the relaxed plan read it.
#pragma once

#include <cstdint>
#include <vector>

namespace korvex {

inline constexpr int kUncountedPriority = -1000;  // markers and rules: a relaxed plan gets them for free
inline constexpr int kNeverAppliedPriority = -2;  // any other made operator whose name starts with '+'
inline constexpr int kVariantPriority = -1;       // an action without its preferences

inline std::vector<int> priority;   // by operator
inline int priority_threshold = 0;  // an operator below it is never applied; variants stay below it
                                    // until a plan needs them

// By operator: for a variant that breaks some preferences of an action's precondition, the ground
// operators of the same action and arguments that keep them all, or break only some of them. A step
// breaks a preference only where it cannot keep it, so a variant is not taken where one of these
// applies. Empty when the task has no variant.
inline std::vector<std::vector<int>> preference_keepers;

// By operator: whether a variant breaks only preferences that the search may break, once it applies
// variants at all. `allow_breaking` (constraint_table.h) sets it; at first every one may be broken.
inline std::vector<std::uint8_t> breaks_allowed_preferences;

inline bool has_preference_variants() { return !preference_keepers.empty(); }

// A variant that the search does not apply yet. The relaxed plan leaves it out as well: with it, a
// task whose steps cannot keep their preferences looks solvable to the heuristic, and a search over
// a fluent that grows without end would never give up.
inline bool is_withheld_variant(int op) {
  return op < static_cast<int>(priority.size()) && priority[op] == kVariantPriority &&
         (priority_threshold > kVariantPriority || !breaks_allowed_preferences[op]);
}

// Where the goals are in reach either way, a relaxed plan that ignores the preferences of steps may
// steer better than one that keeps them, or worse: a model that knows this tries both. Changing it
// calls for `dis_records_changed`.
inline bool relaxed_plan_breaks_preferences = false;

}  // namespace korvex
