// How actions touch fluents: the sets from which the numeric mutual exclusions are computed, and
// the actions that the local search may insert to repair a comparison.
#pragma once

#include <span>
#include <vector>

#include "support/bit_rows.h"

namespace korvex {

// One row for each effect, one bit for each fluent of `gfullnum_initial`.
inline BitMatrix l_vals;       // it writes the fluent
inline BitMatrix lstar_vals;   // it increases or decreases the fluent
inline BitMatrix r_vals;       // the right-hand side of one of its effects reads the fluent
inline BitMatrix tested_vars;  // one of its conditions reads the fluent

// Allocates and fills the four matrices from the durative view.
void set_lvals_and_rvals();

// The actions, in ascending order, that would move a comparison towards true when applied where
// the composite variables have `values`. The sign of `comparison` is ignored.
std::vector<int> create_neighborhood_for_compvar(int comparison, std::span<const float> values);

// The actions, in ascending order, whose effects may make the value of an expression grow.
std::vector<int> actions_that_raise(int var);

}  // namespace korvex
