// Tests of the action graph's invariants, run by the level compaction and the numeric dump.
#pragma once

namespace korvex {

// Recomputes every level's rows from the actions' lists and reports what differs. Returns the number
// of faults. A level with a wrong number ends the run.
int check_plan(int last_level);

// Ends the run when a value of the level disagrees with those of its operands.
void check_consistency(int level);

}  // namespace korvex
