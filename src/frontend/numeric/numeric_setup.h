// Gives the actions of the connectivity graph back what the reduction took from them: the time
// points of their facts, their comparisons and numeric effects, a duration and a cost. The first
// road's driver runs it for the classes that know time.
#pragma once

namespace korvex {

// Sets up every effect of `gef_conn` from its unreduced operator, and `goptimization_exp`.
void add_composite_vars();

// Appends the numeric goals to `ggoal_state`.
void make_numgoal_state();

// Takes the weights of cost and makespan in plan quality from the metric, which must exist.
void set_cost_and_time_coeffs();

}  // namespace korvex
