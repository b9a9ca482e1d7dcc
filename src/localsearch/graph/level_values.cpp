#include "localsearch/graph/level_values.h"

#include "localsearch/graph/inconsistencies.h"
#include "localsearch/numeric/values.h"

namespace korvex {
namespace {

std::vector<float> next_values;

void apply_effects(const GraphLevel& level, TimePoint point, const std::vector<float>& before,
                   std::vector<float>& after) {
  if (level.has_action()) {
    apply_numeric_effects(level.action.position, point, before, after);
  } else {
    after = before;
  }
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
    if (next_values == vectlevel[level + 1]->values) return;
    vectlevel[level + 1]->values.swap(next_values);
  }
}

}  // namespace korvex
