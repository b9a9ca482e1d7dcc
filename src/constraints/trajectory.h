// Judges the constraint table on a plan's trajectory, and prices the result. The models steer by
// these verdicts while they search; whether a plan is written is for the plan check to say.
#pragma once

#include <span>
#include <string>

#include "constraints/constraint_table.h"
#include "numfront/state.h"
#include "pddl/ground_task.h"

namespace korvex {

// The state that the trajectory starts from, and its steps in order of their start times, each with
// its scheduled duration. Without durative actions the times are not read: step k starts at k and
// lasts 1. Timed literals need no steps; they take place at their own times.
inline dis_State S0;
inline Plan traj_plan;

// What a model does first: `S0` becomes `dis_ginitial_state` and the trajectory empty, then
// `dis_ginitial_state` gets the markers of the constraints that nothing has broken yet, with the
// violation counts to match.
void seed_constraint_markers();

// `state` is the trajectory's last. It gets the markers of the satisfied constraints, its facts in
// ascending order, and the violation counts. False when a hard constraint is violated.
bool dis_check_constraints(dis_State& state);

// The hard constraints that the last check found broken, each as its kind and its marker, for the
// trace of a run that gives up.
std::span<const std::string> broken_hard_constraints();

// Whether the last check found this hard record of `dis_gcon_conn` broken.
bool last_check_broke(const dis_ConConn& record);

// The metric's value without its total-time term, as a cost: negated when it is maximised. In a
// storage task it includes the last check's `compatible_violation`.
double dis_metric_value(const dis_State& state);

}  // namespace korvex
