// What the local search tells a user who has asked for no traces.
#pragma once

namespace korvex {

void show_progress(const char* text);

// The figures of the stored solution, and its steps if it is the last or is not written.
void report_solution(float search_time);

}  // namespace korvex
