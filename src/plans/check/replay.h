// Executes the events of a plan. Events that lie within `kSimultaneity` of the first of them form
// one happening: they all see the state before it, and none may interfere with another. Invariants
// hold from just after a step's start to just before its end.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "pddl/stated/instantiation.h"
#include "plans/check/world.h"
#include "plans/plan_check.h"

namespace korvex::stated {

inline constexpr double kSimultaneity = 0.0001;
inline constexpr double kDurationTolerance = 0.001;

// A step of the plan, with what is remembered between its start and its end.
struct Execution {
  const WrittenStep* written = nullptr;
  const Action* action = nullptr;
  std::span<const GroundStep> readings = {};
  const GroundStep* step = nullptr;  // the reading that applied
  std::vector<bool> firing = {};     // by effect: its condition has held so far
  std::vector<bool> violated = {};   // by preference
};

// The start or the end of a step, or a timed literal.
struct Event {
  double time = 0;
  Phase phase = kStart;
  Execution* execution = nullptr;
  const GroundChange* literal = nullptr;
};

// A change with its value worked out.
struct Update {
  const GroundChange* change;
  double value;
  const Event* event;
};

// The instantiation that all checks of a run share.
Instantiation& instantiation();

// Grounds the steps, which must come before the replay is made. Returns a fault, or an empty text.
std::string resolve_steps(const WrittenPlan& plan, std::vector<Execution>& executions);

// The events of these steps and literals, in order of time.
std::vector<Event> events_of(std::span<Execution> executions, std::span<const GroundTimedLiteral> literals);

// "step (A B) at 1.5", or the like for a timed literal.
std::string describe(const Event& event);

class Replay {
 public:
  // Runs the happenings, and calls `after` with the time of each. False at the first fault.
  bool run(std::span<const Event> events, const auto& after) {
    while (!events.empty()) {
      std::size_t count = 1;
      while (count < events.size() && events[count].time <= events[0].time + kSimultaneity) ++count;
      if (!happen(events.first(count))) return false;
      after(events[0].time);
      events = events.subspan(count);
    }
    return true;
  }

  // The first reading whose start condition holds now, if any.
  const GroundStep* applicable_reading(const Execution& execution);

  World world{instantiation().formulas};
  std::vector<long> violations = std::vector<long>(gstated.preference_names.size());
  double makespan = 0;
  std::string fault;

 private:
  bool happen(std::span<const Event> events);
  bool prepare(const Event& event);
  bool begin(Execution& execution);
  bool meets_duration(const Execution& execution, Phase phase);
  void follow(Execution& execution, Phase phase, const Context& context);
  void apply_updates();
  bool keeps_invariants(double time);
  bool fail_at(const Event& event, const std::string& reason);

  std::vector<Execution*> running_;
  std::vector<Update> updates_;  // of the present happening
};

}  // namespace korvex::stated
