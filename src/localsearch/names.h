// Facts, no-ops and actions as text, for the traces of the local search and for the strategies that
// match facts by name. Those rely on the exact form: single blanks, and names as they are stored.
#pragma once

#include <string>

namespace korvex {

// "(AT TRUCK1 DEPOT)", or a fixed text for a numeric entry.
std::string print_ft_name_string(int fact);

// "NOOP_AT(TRUCK1 DEPOT)"
std::string print_noop_name_string(int fact);

// "(DRIVE TRUCK1 DEPOT MARKET)", or "REACH-GOAL" for a goal action.
std::string print_op_name_string(int op);

}  // namespace korvex
