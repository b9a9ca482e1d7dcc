// Some domains have their time windows compiled into a timeline: a wrapper action that lasts as long
// as the plan may, and inside it a chain of actions that open and close the windows. These are the
// last operators, the wrapper last of all. Strategies plan without them and add them afterwards.
#pragma once

#include "pddl/ground_task.h"

namespace korvex {

// The wrapper and the chain, in the order of their times; `length` counts them all.
Plan timeline_steps(int length);

// Lets the search take the wrapper's start for granted, and spares it the timeline's own goal.
void assume_timeline(const Plan& timeline);

}  // namespace korvex
