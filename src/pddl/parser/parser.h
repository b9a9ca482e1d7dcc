// Reads a PDDL domain or problem into `gparsed`, adding to what is there, and sets the flags of
// `Brel` for what the file declares or uses. The driver calls it. A missing file or a syntax error
// ends the run with a report on standard error.
//
// There is one scanner and one set of recursive-descent rules; `Dialect` switches the few places
// where the languages of the two front ends differ. The other headers of this folder are private.
#pragma once

#include <string>

#include "pddl/parse_tree.h"

namespace korvex {

// Takes any rule for a derived predicate: the first road refuses those that it cannot compile.
// The first dialect announces the domain the first time that it reads one.
void load_ops_file(const std::string& path, Dialect dialect);

// The domain must have been read before.
void load_fct_file(const std::string& path, Dialect dialect);

// The text of an input file. Each path is read once, at its first call, and kept for the run: a
// pipe, a FIFO or a process substitution gives its text only once, while the domain is read at
// start-up to be classified and again by the front end of the road that it takes, and every reader
// must see the same text. Gives nothing, with `errno` set, for a file that cannot be opened; ends
// the run when reading fails.
const std::string* input_text(const std::string& path);

}  // namespace korvex
