/*
 * Replays a plan on a world state. Steps are matched to an action and its ground readings, then
 * become events sorted by time, which `run` groups into happenings. Within a happening, `prepare`
 * tests conditions and collects updates while the world is still unchanged; then interference is
 * checked, the updates are applied together and the invariants of running steps are tested. An
 * `Execution` carries the chosen reading and the fate of its effects and preferences from the
 * start event to the end event.
 */
#include "plans/check/replay.h"

#include "plans/check/interference.h"
#include "support/containers.h"
#include "support/formatted.h"

namespace korvex::stated {
namespace {

constexpr const char* kUndefinedValue = "an undefined value is needed";

// Returns what is wrong with the step, or null.
const char* resolve(Execution& execution) {
  const WrittenStep& written = *execution.written;
  const auto action = gstated.action_numbers.find(written.action);
  if (action == gstated.action_numbers.end()) return "the domain has no such action";
  execution.action = &gstated.actions[action->second];

  const std::vector<int>& parameters = execution.action->parameters;
  if (written.arguments.size() != parameters.size()) return "wrong number of arguments";
  std::vector<int> objects;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const auto object = gstated.object_numbers.find(written.arguments[i]);
    if (object == gstated.object_numbers.end() || !gstated.admits(parameters[i], object->second)) {
      return "an argument is not an object of its parameter's type";
    }
    objects.push_back(object->second);
  }
  // If there are no readings, the step passes here but fails at its start, where none can apply.
  execution.readings = instantiation().readings(action->second, objects);
  return nullptr;
}

// Atoms are kept as 1 and 0 in the same cells as numbers. From an old value of 4, scaling up by 3
// gives 12 and decreasing by 3 gives 1.
double updated(double old_value, const Update& update) {
  switch (update.change->kind) {
    case ChangeKind::Add: return 1;
    case ChangeKind::Delete: return 0;
    case ChangeKind::Assign: return update.value;
    case ChangeKind::ScaleUp: return old_value * update.value;
    case ChangeKind::ScaleDown: return calculate(Operation::Divide, old_value, update.value);
    case ChangeKind::Increase: return old_value + update.value;
    case ChangeKind::Decrease: break;
  }
  return old_value - update.value;
}

Context context_of(const Execution& execution) {
  // An action that is not durative gets duration 0, whatever the plan says.
  return {.duration = execution.action->durative ? execution.written->duration : 0};
}

}  // namespace

Instantiation& instantiation() {
  // Built at the first call and kept for the rest of the run.
  static Instantiation shared;
  return shared;
}

std::string resolve_steps(const WrittenPlan& plan, std::vector<Execution>& executions) {
  for (const WrittenStep& written : plan) {
    // Keeps a pointer to the written step, so the plan must outlive the executions. The reference
    // itself is good only until the next `emplace_back`.
    Execution& execution = executions.emplace_back(Execution{&written});
    if (const char* fault = resolve(execution)) return describe({written.time, kStart, &execution}) + ": " + fault;
  }
  return "";
}

std::vector<Event> events_of(std::span<Execution> executions, std::span<const GroundTimedLiteral> literals) {
  std::vector<Event> events;
  for (Execution& execution : executions) {
    const WrittenStep& written = *execution.written;
    events.push_back({written.time, kStart, &execution});
    // A step at 2 with duration 3 gives events at 2 and 5.
    if (execution.action->durative) events.push_back({written.time + written.duration, kEnd, &execution});
  }
  for (const GroundTimedLiteral& literal : literals) events.push_back({literal.time, kStart, nullptr, &literal.change});
  // `run` needs ascending times to form happenings. Being stable, the sort leaves events of equal
  // time in plan order, with steps before timed literals.
  std::ranges::stable_sort(events, {}, &Event::time);
  return events;
}

std::string describe(const Event& event) {
  if (!event.execution) return formatted("a timed literal at %.5f", event.time);
  return formatted("%s(%s) at %.5f", event.phase == kEnd ? "the end of " : "", event.execution->written->call().c_str(),
                   event.time);
}

// Depends on the present world, so it must be asked before the happening's updates are applied.
const GroundStep* Replay::applicable_reading(const Execution& execution) {
  for (const GroundStep& reading : execution.readings) {
    if (world.holds(reading.condition[kStart], context_of(execution))) return &reading;
  }
  return nullptr;
}

bool Replay::happen(std::span<const Event> events) {
  updates_.clear();
  for (const Event& event : events) {
    if (!event.execution) {
      updates_.push_back({event.literal, 0, &event});
    } else if (!prepare(event)) {
      return false;
    }
  }
  fault = find_interference(events, updates_);
  if (!fault.empty()) return false;
  apply_updates();
  // Tested again because `apply_updates` reads old values and derives atoms after the test in
  // `prepare`.
  if (world.met_undefined()) return fail_at(events.front(), kUndefinedValue);

  for (const Event& event : events) {
    if (!event.execution) continue;
    // Timed literals alone do not move the makespan: one at 9 after a last step that ends at 5
    // leaves it at 5.
    makespan = events.front().time;
    if (event.phase == kEnd) {
      // Removed before the invariants are tested, so a step is not held to its invariant in the
      // state after its end. A step that has just started is already on the list and is tested.
      std::erase(running_, event.execution);
    } else if (event.execution->action->durative) {
      running_.push_back(event.execution);
    }
  }
  return keeps_invariants(events.front().time);
}

// Tests the conditions of a step's event and works out its updates, without applying them.
bool Replay::prepare(const Event& event) {
  Execution& execution = *event.execution;
  const Context context = context_of(execution);
  // The start chooses the reading; the end keeps to it, even if another would apply by now.
  const bool enabled = event.phase == kStart ? begin(execution) : world.holds(execution.step->condition[kEnd], context);
  if (!enabled) return fail_at(event, "its condition does not hold");
  if (!meets_duration(execution, event.phase)) return fail_at(event, "its duration is not allowed");

  // Must run before the loop, which collects changes only from effects still firing. An end change
  // therefore needs its effect's conditions to have held at the start, during the run and at the
  // end.
  follow(execution, event.phase, context);
  for (std::size_t i = 0; i < execution.firing.size(); ++i) {
    if (!execution.firing[i]) continue;
    for (const GroundChange& change : execution.step->effects[i].changes) {
      if (change.phase != event.phase) continue;
      // Numeric values come from the state before the happening. For an atom the 0 is a filler
      // that `updated` does not use.
      updates_.push_back({&change, change.is_numeric() ? world.value(change.value, context) : 0, &event});
    }
  }
  return !world.met_undefined() || fail_at(event, kUndefinedValue);
}

bool Replay::begin(Execution& execution) {
  execution.step = applicable_reading(execution);
  if (!execution.step) return false;
  // `follow` only turns `firing` off and `violated` on, so each start must reset both.
  execution.firing.assign(execution.step->effects.size(), true);
  execution.violated.assign(execution.step->preferences.size(), false);
  return true;
}

bool Replay::meets_duration(const Execution& execution, Phase phase) {
  const Context context = context_of(execution);
  return std::ranges::all_of(execution.step->duration, [&](const GroundDurationBound& bound) {
    // Bounds of another phase pass here, as this event does not decide them.
    return bound.phase != phase ||
           compare(bound.comparator, context.duration, world.value(bound.value, context), kDurationTolerance);
  });
}

// Takes note of the effect conditions and the preferences that fail in this phase.
void Replay::follow(Execution& execution, Phase phase, const Context& context) {
  const GroundStep& step = *execution.step;
  for (std::size_t i = 0; i < step.effects.size(); ++i) {
    if (execution.firing[i]) execution.firing[i] = world.holds(step.effects[i].condition[phase], context);
  }
  for (std::size_t i = 0; i < step.preferences.size(); ++i) {
    // A preference that fails in several phases of one step is counted once.
    if (world.holds(step.preferences[i].condition[phase], context) || execution.violated[i]) continue;
    execution.violated[i] = true;
    ++violations[step.preferences[i].preference];
  }
}

// Deletes come first, so that an atom which one event both deletes and adds stays true.
void Replay::apply_updates() {
  for (const bool deleting : {true, false}) {
    for (const Update& update : updates_) {
      const int cell = update.change->cell;
      // The old value is read anew for each update, so increases and decreases add up: 5 with +2
      // and -3 becomes 7, then 4.
      if ((update.change->kind == ChangeKind::Delete) == deleting) world.set(cell, updated(world[cell], update));
    }
  }
  // Derived atoms follow from the other cells, so they wait until all updates are in.
  world.derive();
}

// The world changes only in happenings, so one test after each covers the time up to the next.
bool Replay::keeps_invariants(double time) {
  for (Execution* execution : running_) {
    const Context exact{.duration = execution->written->duration, .slack = 0};
    const bool holds = world.holds(execution->step->condition[kDuring], exact);
    // Effect conditions and preferences that span the run are noted in the same state as the
    // invariant.
    follow(*execution, kDuring, exact);
    if (!holds || world.met_undefined()) return fail_at({time, kDuring, execution}, "its invariant does not hold");
  }
  return true;
}

// An undefined value makes whatever read it fail, so it is the better explanation.
bool Replay::fail_at(const Event& event, const std::string& reason) {
  fault = describe(event) + ": " + (world.met_undefined() ? kUndefinedValue : reason);
  return false;
}

}  // namespace korvex::stated
