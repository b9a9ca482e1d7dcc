#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "plans/check/replay.h"
#include "plans/plan_check.h"
#include "plans/plan_file.h"
#include "plans/scheduling/schedulers.h"

namespace korvex {
namespace {

// Single precision holds a duration to within a 2^-24 share of it. From this length on, that may be
// more than a written duration is allowed to differ from the one that the domain prescribes.
constexpr double kRoundedBeyondTolerance = stated::kDurationTolerance * (1 << 24);

bool is_rounding_of(double exact, double rounded) {
  return std::abs(exact) <= std::numeric_limits<float>::max() && static_cast<float>(exact) == rounded;
}

}  // namespace

void restore_exact_durations(Plan& plan) {
  const auto is_long = [](const PlanStep& step) { return step.duration >= kRoundedBeyondTolerance; };
  if (std::ranges::none_of(plan, is_long)) return;

  WrittenPlan written;
  std::vector<PlanStep*> steps;
  for (PlanStep& step : plan) {
    if (!is_written_operator(step.op)) continue;
    written.push_back(written_step(step));
    steps.push_back(&step);
  }
  const std::optional<std::vector<double>> durations = prescribed_durations(written);
  if (!durations) return;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (is_rounding_of((*durations)[i], steps[i]->duration)) steps[i]->duration = (*durations)[i];
  }
}

}  // namespace korvex
