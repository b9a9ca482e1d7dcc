// Dumps of the first road's ground task, and of the numeric expressions that the traces of the
// local search quote. All go to standard output.
#pragma once

#include <span>

namespace korvex {

// The composite variables at display level 141, the connectivity graph at 142.
void print_parser_info_for_debug();

// "FUEL(TRUCK1) = 20.000000"
void print_NumVar(int fluent, std::span<const float> values);

// A composite variable as a bracketed prefix tree. The sign of `var` is ignored.
void print_cvar_tree(int var, std::span<const float> values);

}  // namespace korvex
