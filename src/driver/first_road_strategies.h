// The partitioned search of the first road: chooses the strategy and the writer by the class.
#pragma once

namespace korvex {

// Plans from `ginitial_state` to `ggoal_state` and writes the plan, or ends the run without one.
void DistributeSearch();

}  // namespace korvex
