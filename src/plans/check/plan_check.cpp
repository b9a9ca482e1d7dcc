/*
 * Judges a written plan by grounding its steps, replaying their events and evaluating the goal,
 * the constraints and the metric in the last state. During the replay a watch is called after each
 * happening and passes the new state to the monitors of affected modals. Grounding must come
 * before the replay and the watch are made, since the watch sizes its table by the cells known at
 * that time. The first failure ends the check with a rejection.
 */
#include "plans/plan_check.h"

#include <cmath>
#include <utility>

#include "constraints/modal_monitor.h"
#include "plans/check/replay.h"
#include "support/containers.h"

namespace korvex {
namespace stated {
namespace {

// Follows the constraints along a replay. A modal is looked at only when a cell that it reads has
// changed, and one about the final state only at the end.
class ConstraintWatch {
 public:
  explicit ConstraintWatch(World& world) : world_(world), watchers_(task_.formulas.cells().size()) {
    std::vector<int> read;
    for (int modal = 0; modal < size_of(task_.modals); ++modal) {
      const GroundModal& ground = task_.modals[modal];
      // Modals about the final state get a monitor too, so that a modal's number is also its
      // monitor's index.
      monitors_.emplace_back(ground.stated->kind, ground.stated->time1, ground.stated->time2);
      if (ground.stated->kind == ConKind::AtEnd) continue;
      // The initial state counts as a state of the replay, so it is observed before any event.
      observe(modal, 0);
      read.clear();
      task_.formulas.collect_condition_cells(ground.first, read);
      task_.formulas.collect_condition_cells(ground.second, read);
      for (const int cell : read) watchers_[cell].push_back(modal);
    }
  }

  void observe_changes(double time) {
    ++state_;
    for (const int cell : world_.changed()) {
      for (const int modal : watchers_[cell]) {
        // A modal may be listed under several changed cells but is observed once per state.
        // `state_` is raised first, so the initial 0 never matches.
        if (std::exchange(last_observed_[modal], state_) != state_) observe(modal, time);
      }
    }
  }

  // Counts the violated preferences. False when a hard constraint is broken.
  bool conclude(std::vector<long>& violations) {
    for (const GroundConstraint& constraint : task_.constraints) {
      bool satisfied = true;
      for (int modal = constraint.begin; modal < constraint.end; ++modal) {
        if (task_.modals[modal].stated->kind == ConKind::AtEnd) observe(modal, 0);
        satisfied &= monitors_[modal].satisfied();
      }
      if (satisfied) continue;
      if (constraint.preference == kNoPreference) return false;
      // Counts once per ground constraint, on top of what the steps' own preferences added to the
      // same vector.
      ++violations[constraint.preference];
    }
    return true;
  }

 private:
  void observe(int modal, double time) {
    const GroundModal& ground = task_.modals[modal];
    monitors_[modal].observe(world_.holds(ground.first), world_.holds(ground.second), time);
  }

  // Must stay declared before `watchers_` and `last_observed_`, whose initializers use it.
  const Instantiation& task_ = instantiation();
  World& world_;
  std::vector<std::vector<int>> watchers_;  // by cell
  std::vector<ModalMonitor> monitors_;
  std::vector<int> last_observed_ = std::vector<int>(task_.modals.size());
  int state_ = 0;
};

// Rejects NaN and infinities as well as negative numbers.
bool is_time(double value) { return std::isfinite(value) && value >= 0; }

bool has_sound_times(const Execution& execution) {
  // Reads `action`, so the steps must be resolved first. The written duration of an action that is
  // not durative is ignored.
  return is_time(execution.written->time) && (!execution.action->durative || is_time(execution.written->duration));
}

Verdict rejection(std::string fault) { return {.fault = std::move(fault)}; }

Verdict judge(std::span<Execution> executions) {
  const Instantiation& task = instantiation();
  Replay replay;
  ConstraintWatch watch(replay.world);
  if (!replay.run(events_of(executions, task.timed_literals), [&](double time) { watch.observe_changes(time); })) {
    return rejection(replay.fault);
  }
  if (!replay.world.holds(task.goal)) return rejection("the goal does not hold at the end");
  if (!watch.conclude(replay.violations)) return rejection("a hard constraint is broken");

  // Without time in the domain, the makespan is the number of steps: 3 for a plan of three.
  Verdict verdict{.makespan = gstated.knows_time() ? replay.makespan : size_of(executions)};
  if (task.metric) {
    // Comes after `conclude`, so that the violation counts include those of the constraints.
    verdict.metric =
        replay.world.value(*task.metric, {.total_time = verdict.makespan, .violations = replay.violations});
  }
  // Stands after the last evaluation, so that it covers the goal, the constraints and the metric
  // together.
  if (replay.world.met_undefined()) return rejection("the goal, a constraint or the metric needs an undefined value");
  for (int preference = 0; preference < size_of(replay.violations); ++preference) {
    const long count = replay.violations[preference];
    if (count > 0) verdict.violations[gstated.preference_names[preference]] = count;
  }
  return verdict;
}

}  // namespace
}  // namespace stated

std::string WrittenStep::call() const {
  std::string text = action;
  for (const std::string& argument : arguments) text += " " + argument;
  return text;
}

Verdict check_plan(const WrittenPlan& plan) {
  using namespace stated;
  if (!gstated.stratified) return rejection("a derived predicate depends on its own negation");
  std::vector<Execution> executions;
  // Fills the whole vector before `judge` makes events, which keep pointers into it.
  if (std::string fault = resolve_steps(plan, executions); !fault.empty()) return rejection(std::move(fault));
  if (!std::ranges::all_of(executions, has_sound_times)) return rejection("a start or a duration is not a time");
  return judge(executions);
}

}  // namespace korvex
