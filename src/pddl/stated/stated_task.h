// The task as its files state it, before any rewriting. Both front ends take this snapshot right
// after parsing; the plan check replays plans against it, and so depends neither on grounding nor
// on what a strategy did to the tables.
#pragma once

namespace korvex {

// Copies the parsed domain and problem. It reports nothing: faults are the front end's to find.
void keep_stated_task();

}  // namespace korvex
