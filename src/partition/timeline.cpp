#include "partition/timeline.h"

#include <cmath>

#include "plans/scheduling/dependencies.h"
#include "support/containers.h"

namespace korvex {

// The chain starts with the wrapper and its steps abut exactly, as their conditions hold over all.
// Rounding sheds the error of the float durations, which would otherwise add up along the chain.
Plan timeline_steps(int length) {
  Plan steps;
  double clock = 0;
  for (int place = 0; place < length; ++place) {
    const int op = size_of(gop_conn) - 1 - place;
    steps.push_back({op, clock, std::round(first_effect(op).duration * 1000.0) / 1000});
    if (place > 0) clock = steps.back().end();
  }
  return steps;
}

void assume_timeline(const Plan& timeline) {
  for (const int fact : first_effect(timeline.front().op).A) push_unique(dis_ginitial_state.F, fact);
  for (const PlanStep& step : timeline) {
    std::erase_if(saved_dis_gflogic_goal, [&](int goal) { return contains(first_effect(step.op).A, goal); });
  }
}

}  // namespace korvex
