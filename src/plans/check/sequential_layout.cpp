#include <algorithm>
#include <utility>
#include <vector>

#include "plans/check/replay.h"
#include "plans/plan_check.h"

namespace korvex {
namespace stated {
namespace {

class SequentialLayout {
 public:
  // Without `rounds_durations`, a prescribed duration stays as the domain works it out.
  SequentialLayout(Precision precision, bool rounds_durations)
      : precision_(precision), rounds_durations_(rounds_durations) {}

  // Gives the step the earliest start at which it can run to its end.
  bool place(Execution& execution, WrittenStep& step) {
    for (;;) {
      step.time = rounded_up(free_from_ + kSeparation, precision_.time);
      run(replay_, {}, take_literals(literals_, step.time - 2 * kSimultaneity));
      if (literals_.empty()) return execute(replay_, literals_, execution, step);

      Replay trial = replay_;
      Literals later = literals_;
      if (execute(trial, later, execution, step)) {
        replay_ = std::move(trial);
        literals_ = later;
        return true;
      }
      free_from_ = literals_.front().time;
    }
  }

 private:
  using Literals = std::span<const GroundTimedLiteral>;

  static Literals take_literals(Literals& literals, double until) {
    const auto count = std::ranges::upper_bound(literals, until, {}, &GroundTimedLiteral::time) - literals.begin();
    const Literals taken = literals.first(count);
    literals = literals.subspan(count);
    return taken;
  }

  static bool run(Replay& replay, std::span<Execution> steps, Literals literals) {
    return replay.run(events_of(steps, literals), [](double) {});
  }

  bool execute(Replay& replay, Literals& literals, Execution& execution, WrittenStep& step) {
    double end = step.time;
    if (execution.action->durative) {
      const GroundStep* reading = replay.applicable_reading(execution);
      if (!reading) return false;
      step.duration = prescribed_duration(replay.world, *reading, step.duration);
      if (!std::isfinite(step.duration)) return false;
      end += step.duration;
    }
    if (!run(replay, {&execution, 1}, take_literals(literals, end + kSimultaneity))) return false;
    free_from_ = end;
    return true;
  }

  // Rounded up, so that a step which replenishes in proportion to its duration falls short of nothing.
  double prescribed_duration(World& world, const GroundStep& step, double wished) const {
    for (const GroundDurationBound& bound : step.duration) {
      if (bound.phase != kStart) continue;
      const double limit = world.value(bound.value);
      if (!compare(bound.comparator, wished, limit, 0)) wished = limit;
    }
    wished = std::max(wished, 0.0);
    return rounds_durations_ ? rounded_up(wished, precision_.duration) : wished;
  }

  Precision precision_;
  bool rounds_durations_;
  Replay replay_;
  Literals literals_ = instantiation().timed_literals;  // those still to come
  double free_from_ = 0;
};

}  // namespace
}  // namespace stated

namespace {

// The layout's replay starts once the steps are grounded, so that it has cells for all they read.
std::optional<WrittenPlan> laid_out(WrittenPlan plan, Precision precision, bool rounds_durations) {
  std::vector<stated::Execution> executions;
  if (!stated::resolve_steps(plan, executions).empty()) return std::nullopt;
  stated::SequentialLayout layout(precision, rounds_durations);
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (!layout.place(executions[i], plan[i])) return std::nullopt;
  }
  return plan;
}

}  // namespace

std::optional<WrittenPlan> one_after_another(WrittenPlan plan, Precision precision) {
  return laid_out(std::move(plan), precision, true);
}

std::optional<std::vector<double>> prescribed_durations(const WrittenPlan& plan) {
  const std::optional<WrittenPlan> sequence = laid_out(plan, {.time = 3}, false);
  if (!sequence) return std::nullopt;
  std::vector<double> durations;
  for (const WrittenStep& step : *sequence) durations.push_back(step.duration);
  return durations;
}

}  // namespace korvex
