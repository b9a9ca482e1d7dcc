// What the first road's partitioned searches keep while they overwrite `ginitial_state` and
// `ggoal_state` with one subproblem after another.
#pragma once

#include "frontend/state.h"

namespace korvex {

inline State saved_ginitial_state;
inline State saved_ggoal_state;

// Where the plan of the last successful sub-search ends.
inline State esp_end_state;

inline void save_whole_task() {
  saved_ginitial_state = esp_end_state = ginitial_state;
  saved_ggoal_state = ggoal_state;
}

}  // namespace korvex
