// The schedulers of the domain models. Each gives start times and durations to a sequential plan
// that leads from `S0`.
#pragma once

#include "pddl/ground_task.h"

namespace korvex {

// Carriers: one step after another, because a step may need an amount that any earlier one made.
void PERT1000(Plan& plan);

// Reactions and order sequencing: as early as the dependencies on facts and fluents allow.
void PERT1004(Plan& plan);

// Rovers: the same, where a recharge lasts as long as the energy of the moment requires.
void PERT1005(Plan& plan);

// Schedules `esp_solution` by the rule of its class. With preferences or constraints its steps end
// up in order of their start times.
void construct_traj();

}  // namespace korvex
