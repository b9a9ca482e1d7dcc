// A signature can match by accident, and a strategy would then read structure that isn't there.
// So each strategy and model says, in a predicate beside its code, what it relies on, and the
// driver asks that predicate before grounding.
#pragma once

namespace korvex {

// Makes the class General unless `gparsed` has the structure that the class's strategy reads.
// For a class of the first road it is called at start-up, on the domain alone and then on both
// files; for one of the numeric road, on both files in the numeric dialect, before anything rewrites them.
void confirm_domain_class();

}  // namespace korvex
