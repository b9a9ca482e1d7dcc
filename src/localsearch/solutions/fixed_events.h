// What happens at fixed times, whatever the search does: timed literals, and the actions of a compiled
// timeline. The action graph knows nothing of their times, so its writer makes the steps wait for them.
#pragma once

#include <unordered_map>
#include <vector>

#include "pddl/ground_task.h"
#include "support/bit_rows.h"

namespace korvex {

// Operators are numbered like their effects here, as everywhere on the first road.
class FixedEvents {
 public:
  // The task's timed literals, and the effects of `timeline`.
  FixedEvents(const Plan& timeline, BitRow initial_facts);

  // The first start, from the step's own, at which no event has taken away a fact that the step needs or
  // coincides with its use of one. A fact that never comes back is not waited for.
  double first_free_start(const PlanStep& step) const;

  // Notes a step's adds, which make up for earlier events. Steps come in the order of their levels.
  void note_step(const PlanStep& step);

 private:
  struct Event {
    double time = 0;
    bool adds = false;
  };

  struct History {
    std::vector<Event> events;  // by time
    double supplied = -1;       // when a step last added the fact
  };

  void add_effects(const PlanStep& step);

  // How much later the fact must be needed, which is now from `from` to `to`.
  double wait_for_fact(int fact, double from, double to) const;

  // How much later than `time` the fact must be touched.
  double wait_for_quiet(int fact, double time) const;

  double longest_wait(const PlanStep& step) const;

  std::unordered_map<int, History> histories_;  // by fact
  BitRow initial_facts_;
};

}  // namespace korvex
