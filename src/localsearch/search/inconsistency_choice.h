// One step of the local search (see local_search.h): which inconsistency it repairs.
#pragma once

namespace korvex {

// Repairs one inconsistency. A consistent plan is broken up first if a better one is wanted.
void choose_act_fa();

// Moves `Brel.inc_choice` on to another mode, once a few tries have brought no better plan.
void set_heuristic_parameters(int try_number);

}  // namespace korvex
