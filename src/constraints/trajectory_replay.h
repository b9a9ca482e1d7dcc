// Walks the states of the trajectory, for the constraint check and the compatibility check.
#pragma once

#include <functional>

#include "numfront/state.h"

namespace korvex {

// The state came about between these two times.
using StateVisitor = std::function<void(const dis_State& state, double earliest, double time)>;

// Visits `S0` and the state after each step of `traj_plan` and each timed literal, all with their
// derived facts. False when it has to stop at a step that does not apply.
bool replay_trajectory(const StateVisitor& visit);

// Ends the run; `activity` names what needed the states after such a step.
[[noreturn]] void fail_on_infeasible_step(const char* activity);

}  // namespace korvex
