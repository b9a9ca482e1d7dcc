// The rover model for tasks with durations and energy. A sub-search spends energy without thought
// for later goals, so its plan is replayed with detours to the sun wherever a rover can afford one.
#pragma once

#include "numfront/state.h"
#include "support/name_pattern.h"

namespace korvex::rovers {

inline constexpr NamePattern kRoverType{"R????"};
inline constexpr NamePattern kWaypointType{"W???????"};
inline constexpr NamePattern kPosition{"AT"};             // (AT rover waypoint)
inline constexpr NamePattern kSunlight{"???S??"};         // (IN_SUN waypoint)
inline constexpr NamePattern kTraversal{"????T???????"};  // (CAN_TRAVERSE rover from to)
inline constexpr NamePattern kNavigate{"N*"};             // (NAVIGATE rover from to)
inline constexpr NamePattern kRecharge{"R*"};             // (RECHARGE rover waypoint)

void solve1005mt1();

// For the search: sums what all rovers need to reach the sun, and says whether each has that much.
bool check_power(const dis_State& state, float& power);

}  // namespace korvex::rovers
