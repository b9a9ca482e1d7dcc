// Spares the hard templates the instances of derived-predicate rules that no condition can ask for.
// A transitive closure has a rule instance for every pair of objects, though the task may only ever
// ask what can be reached from a few of them.
#pragma once

namespace korvex {

// Narrows a parameter of a hard rule to the objects that some condition names at its place in the head.
void restrict_rules_to_needed_heads();

}  // namespace korvex
