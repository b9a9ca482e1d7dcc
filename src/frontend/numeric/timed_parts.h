// Sorts the lists of one effect by time point and adds their numeric entries, as the action's
// unreduced operator has them. Part of the numeric set-up.
#pragma once

#include "frontend/connectivity.h"
#include "frontend/numeric/expressions.h"

namespace korvex {

void add_effects_to_comp_vars(EfConn& effect, const ActionScope& action);
void add_preconds_to_comp_vars(EfConn& effect, const ActionScope& action);

}  // namespace korvex
