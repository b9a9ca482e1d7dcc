// What each ground effect needs and does as the domain states it, and when. The connectivity graph
// applies a durative action all at once, so it leaves out an add that is also a condition and a
// delete that is also added; the schedulers and the timed windows need those, and read them here.
#pragma once

#include <cstdint>
#include <span>

#include "pddl/moments.h"

namespace korvex {

enum class Use : std::uint8_t {
  // Of a fact.
  Needs,
  Adds,
  Deletes,
  // Of one of the task's own fluents; twins and artificial fluents never occur.
  Reads,      // in a comparison, on the right of a numeric effect, or in the duration
  Assigns,    // the assignment that carries the duration is left out
  Increases,  // or decreases
};

struct TimedUse {
  int item = 0;  // a fact or a fluent
  Use use = Use::Needs;
  Moments when = kAtStart;
};

// The uses of the operator's precondition and of the effect itself, with one entry for each pair
// of item and use. Facts that hold throughout every plan do not occur. Empty on the first road.
std::span<const TimedUse> timed_uses(int ef);

// When the effect uses the item in that way; 0 when it does not.
Moments moments_of(int ef, Use use, int item);

// Enters the uses of the next effect. Called once for each effect, in order.
void record_timed_uses(std::span<const TimedUse> uses);

}  // namespace korvex
