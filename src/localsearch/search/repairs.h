// The repair of one inconsistency (see local_search.h): rank the moves of its neighbourhood and apply
// one of the best. The entry is taken by value because the repair changes its list.
#pragma once

#include "localsearch/graph/inconsistencies.h"

namespace korvex {

void fix_unsup_fact(Inconsistency unsupported);
void fix(Inconsistency threat);
void fix_unsup_num_fact(Inconsistency unsupported);

}  // namespace korvex
