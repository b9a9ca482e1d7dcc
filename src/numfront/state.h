// A state of the numeric side, and the start and goals of the next sub-search. The front end sets
// them to the task's own; strategies and models overwrite them between sub-searches.
#pragma once

#include <cstdint>
#include <vector>

#include "pddl/numeric_codes.h"

namespace korvex {

struct dis_State {
  std::vector<int> F;             // the true facts; their order steers the searches
  std::vector<std::uint8_t> f_D;  // by fluent: it has a value
  std::vector<float> f_V;         // by fluent: that value
};

// A lower bound on one fluent, which is what linear normal form makes of every comparison.
struct NumericCondition {
  Comparator comp = Comparator::GreaterEqual;
  int fl = 0;
  float c = 0;

  bool operator==(const NumericCondition&) const = default;
};

inline dis_State dis_ginitial_state;
inline std::vector<int> dis_gflogic_goal;
inline std::vector<NumericCondition> dis_gfnumeric_goal;  // at most one for each fluent

// The start and the whole goal as grounding left them. The domain models rework the saved goals.
inline dis_State saved_start_state;
inline std::vector<int> saved_dis_gflogic_goal;
inline std::vector<NumericCondition> saved_dis_gfnumeric_goal;

}  // namespace korvex
