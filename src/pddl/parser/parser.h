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

}  // namespace korvex
