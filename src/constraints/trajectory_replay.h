// Walks the states of the trajectory, for the constraint check and the compatibility check.
//
// A trajectory without a schedule is a sequence: each step is applied as a whole, and in a task that
// knows no time the state after the k-th step holds from time k. A scheduled trajectory is replayed
// by happenings: what a step does at its start takes place at its start, what it does at its end at
// its end, and events at one time form one state. Which effects of a step fire is decided as the
// searches decide it, on the state that the sequence gives the step.
#pragma once

#include <functional>

#include "numfront/state.h"

namespace korvex {

// The state is in force from `time` until the next one, or for ever.
using StateVisitor = std::function<void(const dis_State& state, double time)>;

// Visits `S0` at 0 and each later state of `traj_plan` with the timed literals, all with their
// derived facts. False when it has to stop at a step that does not apply; the states before that
// step have been visited.
bool replay_trajectory(const StateVisitor& visit);

// Ends the run; `activity` names what needed the states after such a step.
[[noreturn]] void fail_on_infeasible_step(const char* activity);

}  // namespace korvex
