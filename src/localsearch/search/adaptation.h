// What the local search learns from step to step (see local_search.h): the weights of the actions that
// keep causing trouble, and how much noise it takes to get off a plateau.
#pragma once

namespace korvex {

// Raises the weight of each action, or of the goals, for each of its unsupported facts.
void update_precond();

// Lets the weights that this step has not raised decay.
void update_decr_me_prec();

// With `-dynamic_noise`, raises the noise while the number of inconsistencies stands still.
void set_param(int inconsistencies);

}  // namespace korvex
