/*
 * Recomputes the numeric values level by level from a changed level upwards. Start effects turn a
 * level's `values` into `values_after_start`, and end effects turn those into the `values` of the
 * level above. The walk stops at the top of the plan or as soon as a level comes out as it was.
 */
#include "localsearch/graph/level_values.h"

#include <cmath>
#include <cstdio>

#include "localsearch/graph/inconsistencies.h"
#include "localsearch/graph/timing.h"
#include "localsearch/numeric/values.h"

namespace korvex {
namespace {

constexpr double kDurationTolerance = 0.001;

// A scratch row that trades buffers with a level through `swap`. After the swap it holds that
// level's old values, which the next round overwrites.
std::vector<float> next_values;
bool warned_of_durations = false;

void apply_effects(const GraphLevel& level, TimePoint point, const std::vector<float>& before,
                   std::vector<float>& after) {
  if (level.has_action()) {
    apply_numeric_effects(level.action.position, point, before, after);
  } else {
    after = before;
  }
}

// Without `Brel.temporal` no time is kept up, so a duration that the values change is never
// rescheduled. The advice is the same each time, so it is given once.
bool may_warn_of_durations(const GraphLevel& level) {
  return !warned_of_durations && !Brel.temporal && level.has_action() && level.level < Brel.curr_plan_length;
}

void warn_of_changed_duration(const GraphLevel& level, float before) {
  if (std::abs(get_action_time(level.action.position, level.level) - before) <= kDurationTolerance) return;
  std::puts("\nWarning! This problem should be restarted with -temporal 1 option");
  warned_of_durations = true;
}

}  // namespace

bool is_num_prec_satisfied(int comparison, int level) { return comparison_holds(comparison, vectlevel[level]->values); }

void propagate_cvars(int level) {
  for (;; ++level) {
    GraphLevel& here = *vectlevel[level];
    apply_effects(here, TimePoint::Start, here.values, here.values_after_start);
    retest_comparisons(here);
    if (level == Brel.curr_plan_length) return;
    apply_effects(here, TimePoint::End, here.values_after_start, next_values);
    GraphLevel& above = *vectlevel[level + 1];
    // The test is exact, without a tolerance. Levels higher up depend on nothing else that
    // changed, so an equal row ends the walk.
    if (next_values == above.values) return;
    const bool watched = may_warn_of_durations(above);
    // Read before the swap, since `get_action_time` takes a varying duration from the level's
    // current values.
    const float duration = watched ? get_action_time(above.action.position, above.level) : 0;
    above.values.swap(next_values);
    if (watched) warn_of_changed_duration(above, duration);
  }
}

}  // namespace korvex
