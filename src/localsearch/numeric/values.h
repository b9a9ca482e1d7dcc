// Arithmetic on one vector of values, which has an entry for every composite variable. The levels
// of the action graph compute their values with it, and so does the relaxed "common level" on which
// the cost estimates pile up the numeric effects of a relaxed plan.
#pragma once

#include <cstdlib>
#include <span>
#include <vector>

#include "localsearch/effect_lists.h"

namespace korvex {

// Values closer than this count as equal.
inline constexpr float kNumericTolerance = 0.01F;

// The sign of `comparison` is ignored, so a list entry will do.
inline bool comparison_holds(int comparison, std::span<const float> values) {
  return values[std::abs(comparison)] > 0.5F;
}

// The value of an expression or comparison, from those that its operands have in `values`.
float eval_comp_var_non_recursive(int var, std::span<const float> values);

// Recomputes every expression and comparison.
void refresh_all_cvars(std::span<float> values);

// Sets `after` to the values that follow from `before` by the action's effects at its start or its
// end. The effects happen at once: all of them read `before`.
void apply_numeric_effects(int action, TimePoint point, const std::vector<float>& before, std::vector<float>& after);

// The common level. An evaluation starts it as a copy of some level's values.
inline std::vector<float> common_values;

bool is_num_prec_satisfied_in_common_level(int comparison);

// Applies a numeric entry of an add list. A comparison that holds already stays true.
void apply_numeric_effect_in_common_level(int effect);

}  // namespace korvex
