// The half of the connectivity graph that leads from operators to effects, facts and fluents.
// `dis_build_connectivity_graph` calls it with the final actions, and then links the other way.
#pragma once

#include <vector>

#include "numfront/final_task.h"
#include "numfront/state.h"

namespace korvex {

// Appends the actions to `dis_gop_conn`, and their effects to `dis_gef_conn` with their timed uses.
void add_ground_operators(std::vector<dis_Action>& actions);

// Enters comparisons in linear normal form, keeping the strongest bound on each fluent.
void merge_bounds(std::vector<NumericCondition>& bounds, const NumericConditions& conditions);

// Whether "comp c" asks more of a fluent than "other_comp other_c" does.
constexpr bool is_stronger_bound(Comparator comp, float c, Comparator other_comp, float other_c) {
  return c > other_c || (c == other_c && comp == Comparator::Greater && other_comp != Comparator::Greater);
}

// Gives every effect its duration, and takes the removed mark off those of generated operators.
void set_effect_durations();

}  // namespace korvex
