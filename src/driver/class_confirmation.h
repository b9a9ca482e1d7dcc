// A signature can match by accident, and a strategy would then read structure that isn't there.
// So each strategy and model says, in a predicate beside its code, what it relies on, and the
// driver asks that predicate before grounding.
#pragma once

namespace korvex {

// What `gparsed` holds when the class is judged.
enum class ClassEvidence { Domain, Task };

// Makes the class General unless `gparsed` has the structure that the class's strategy reads.
// For a class of the first road it is called at start-up, on the domain alone and then on both
// files; for one of the numeric road, on both files in the numeric dialect, before anything rewrites them.
// Under -info_search 1 each verdict is shown once: the first of the two judgements only where it fails.
void confirm_domain_class(ClassEvidence evidence);

}  // namespace korvex
