// When, within an action, a condition has to hold or an effect takes place. The grounding carries
// these marks along without acting on them; the schedulers read them.
#pragma once

#include <cstdint>

namespace korvex {

// A set of moments. Everything about an instantaneous action happens at its start.
using Moments = std::uint8_t;
inline constexpr Moments kAtStart = 1;
inline constexpr Moments kOverAll = 2;
inline constexpr Moments kAtEnd = 4;

}  // namespace korvex
