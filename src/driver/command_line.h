// The command line: reads the options into `gcmd_line`, `Brel` and `seed`. Called once, by `main`.
#pragma once

#include <span>

namespace korvex {

// `words` are the arguments after the program's name. False after an unknown option or a number
// beyond what its setting holds, whose message has been printed, and when the last option lacks
// its value. `--help` shows the usage and ends the run with status 0.
bool process_command_line(std::span<const char* const> words);

// The options that the README lists, and where to find the others.
void vask_usage();

}  // namespace korvex
