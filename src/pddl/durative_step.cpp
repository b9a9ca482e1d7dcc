/*
 * Gathers per fact who needs it and for how long, then tells whether other actions may run inside
 * one that holds it. Keeping the two longest durations avoids a second pass over the actions.
 */
#include "pddl/durative_step.h"

#include <algorithm>

namespace korvex {

void HeldFactReaders::clear() { by_fact_.clear(); }

HeldFactReaders::Readers& HeldFactReaders::of(int fact) {
  if (fact >= static_cast<int>(by_fact_.size())) by_fact_.resize(fact + 1);
  return by_fact_[fact];
}

void HeldFactReaders::note_need(int action, float duration, int fact, Moments when) {
  Readers& readers = of(fact);
  readers.needed = true;
  if (!is_needed_after_start(when) || duration == kNoConstantDuration || action == readers.longest_action) return;
  if (duration > readers.longest) {
    readers.next = readers.longest;
    readers.longest = duration;
    readers.longest_action = action;
  } else {
    readers.next = std::max(readers.next, duration);
  }
}

void HeldFactReaders::note_goal(int fact) { of(fact).goal = true; }

bool HeldFactReaders::others_may_run_inside(int holder, float holder_duration, int fact) const {
  if (fact >= static_cast<int>(by_fact_.size())) return false;
  const Readers& readers = by_fact_[fact];
  if (!readers.needed || readers.goal) return false;
  if (holder_duration == kNoConstantDuration) return true;
  // With needs of 10 by action A and 4 by B, holder A of length 10 compares 4 and passes, while
  // another holder of length 10 compares 10 and fails.
  return (readers.longest_action == holder ? readers.next : readers.longest) < holder_duration;
}

}  // namespace korvex
