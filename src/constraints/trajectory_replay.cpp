#include "constraints/trajectory_replay.h"

#include <array>
#include <limits>

#include "constraints/trajectory.h"
#include "numfront/connectivity.h"
#include "numfront/effect_timing.h"
#include "numsearch/derived_facts.h"
#include "numsearch/successor.h"
#include "pddl/grounding/name_tables.h"
#include "pddl/parse_tree.h"
#include "support/bit_rows.h"
#include "support/brel.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();

// Events this close to the first of them form one happening, as the plan check has it.
constexpr double kSimultaneity = 0.0001;

struct NumericChange {
  int fluent = 0;
  float value = 0;
  bool assigns = false;  // else it increases
};

// What one event does.
struct Changes {
  std::vector<int> deletes;
  std::vector<int> adds;
  std::vector<NumericChange> numeric;
};

struct Event {
  double time = 0;
  Changes changes;
};

// Within a happening deletes come before adds, except that a deleted twin stays deleted: the fact
// that it negates has been added.
void bring_about(dis_State& state, std::span<const Event> happening) {
  for (const Event& event : happening) {
    for (const int fact : event.changes.deletes) std::erase(state.F, fact);
  }
  for (const Event& event : happening) {
    for (const int fact : event.changes.adds) push_unique(state.F, fact);
  }
  for (const Event& event : happening) {
    for (const int fact : event.changes.deletes) {
      if (dis_gft_conn[fact].twin) std::erase(state.F, fact);
    }
  }
  for (const Event& event : happening) {
    for (const auto& [fluent, value, assigns] : event.changes.numeric) {
      if (assigns) {
        state.f_D[fluent] = true;
        state.f_V[fluent] = value;
      } else if (state.f_D[fluent]) {
        state.f_V[fluent] += value;
      }
    }
  }
}

void bring_about(dis_State& state, const Event& event) { bring_about(state, std::span(&event, 1)); }

std::vector<const TimedInitialLiteral*> literals_in_time_order() {
  std::vector<const TimedInitialLiteral*> literals;
  for (const TimedInitialLiteral& literal : gparsed.gtils) literals.push_back(&literal);
  std::ranges::stable_sort(literals, {}, &TimedInitialLiteral::time);
  return literals;
}

Event literal_event(const TimedInitialLiteral& literal) {
  Event event{literal.time, {}};
  const auto set = [&](const Fact& atom, bool value) {
    const int fact = find_relevant_fact(atom);
    if (fact >= 0) (value ? event.changes.adds : event.changes.deletes).push_back(fact);
  };
  set(literal.fact, !literal.negated);
  if (const int twin = gpredicates[literal.fact.predicate].twin; twin != kNoPredicate) {
    set({twin, literal.fact.args}, literal.negated);
  }
  return event;
}

void derive(dis_State& state) {
  if (Brel.derived_predicates) DP_fixpoint_state(state);
}

// The steps applied one after another, each as a whole, with the timed literals as they fall due.
class Sequence {
 public:
  // `visit` may be null.
  explicit Sequence(const StateVisitor* visit) : visit_(visit) { arrive(0); }

  // The step waits for the literals due by its start. Since it is applied as a whole, it may also
  // have to wait for those due by its end, which only its end needs.
  bool take(const PlanStep& step) {
    while (take_literal(step.time)) continue;
    while (!dis_result_to_dest0(next_, state_, step.op)) {
      if (!take_literal(step.end())) return false;
    }
    std::swap(state_, next_);
    arrive(step.end());
    return true;
  }

  // The next timed literal, if it is due by then.
  bool take_literal(double until) {
    if (taken_ == literals_.size() || literals_[taken_]->time > until) return false;
    const TimedInitialLiteral& literal = *literals_[taken_++];
    bring_about(state_, literal_event(literal));
    arrive(literal.time);
    return true;
  }

  // The state to which the last step was applied.
  const dis_State& before_last_step() const { return next_; }

 private:
  void arrive(double time) {
    derive(state_);
    if (visit_) (*visit_)(state_, time);
  }

  const StateVisitor* visit_;
  dis_State state_ = S0;
  dis_State next_;
  std::vector<const TimedInitialLiteral*> literals_ = literals_in_time_order();
  std::size_t taken_ = 0;
};

// As the successor function decides it.
bool fires(const dis_EfConn& effect, const dis_State& state, const BitRow& facts) {
  return !effect.illegal && std::ranges::all_of(effect.PC, [&](int fact) { return test_bit(facts, fact); }) &&
         numeric_conditions_hold(state, effect.f_PC);
}

constexpr std::array<Moments, 2> kStartAndEnd = {kAtStart, kAtEnd};

void note_fact_changes(int ef, std::array<Event, 2>& events) {
  const std::span<const TimedUse> uses = timed_uses(ef);
  if (uses.empty()) {  // where nothing records when, it all happens at the end
    append(events[1].changes.deletes, dis_gef_conn[ef].D);
    append(events[1].changes.adds, dis_gef_conn[ef].A);
    return;
  }
  for (const TimedUse& use : uses) {
    if (use.use != Use::Adds && use.use != Use::Deletes) continue;
    for (std::size_t moment = 0; moment < kStartAndEnd.size(); ++moment) {
      if (!(use.when & kStartAndEnd[moment])) continue;
      Changes& changes = events[moment].changes;
      (use.use == Use::Adds ? changes.adds : changes.deletes).push_back(use.item);
    }
  }
}

// The fluents of an effect change together: at the start when all its numeric effects are at the
// start, else at the end. Its values are those of the state that it was applied to.
void note_numeric_changes(int ef, const dis_State& state, std::array<Event, 2>& events) {
  const dis_EfConn& effect = dis_gef_conn[ef];
  Moments when = 0;
  for (const TimedUse& use : timed_uses(ef)) {
    if (use.use == Use::Increases || use.use == Use::Assigns) when |= use.when;
  }
  std::vector<NumericChange>& changes = events[when == kAtStart ? 0 : 1].changes.numeric;
  const auto note = [&](const NumericUpdate& update, bool assigns) {
    float value = 0;
    if (update.fl_ != kNoFluent && !dis_determine_source_val(state, update.fl_, value)) return;
    changes.push_back({update.fl, value + update.c, assigns});
  };
  for (const NumericUpdate& assign : effect.AS) note(assign, true);
  for (const NumericUpdate& increase : effect.IN) note(increase, false);
}

// The start and end events of a step applied to `state`.
std::array<Event, 2> step_events(const PlanStep& step, const dis_State& state) {
  std::array<Event, 2> events{Event{step.time, {}}, Event{step.end(), {}}};
  const BitRow facts = facts_of(state);
  std::vector<int> origins;
  for (const int ef : gop_conn[step.op].E) {
    const dis_EfConn& effect = dis_gef_conn[ef];
    if (!fires(effect, state, facts) || (effect.origin > 0 && !push_unique(origins, effect.origin))) continue;
    note_fact_changes(ef, events);
    note_numeric_changes(ef, state, events);
  }
  return events;
}

void visit_happenings(std::vector<Event> events, const StateVisitor& visit) {
  std::ranges::stable_sort(events, {}, &Event::time);
  dis_State state = S0;
  derive(state);
  visit(state, 0);
  for (std::span<const Event> rest(events); !rest.empty();) {
    std::size_t count = 1;
    while (count < rest.size() && rest[count].time <= rest[0].time + kSimultaneity) ++count;
    bring_about(state, rest.first(count));
    derive(state);
    visit(state, rest[0].time);
    rest = rest.subspan(count);
  }
}

bool is_step(const PlanStep& step) { return !gop_conn[step.op].is_timed_literal(); }

// Until it is scheduled, every step of a timed task starts at 0 and lasts 0.
bool is_scheduled() {
  return (Brel.durative_actions || Brel.timed_initial_literals) &&
         std::ranges::any_of(
             traj_plan, [](const PlanStep& step) { return is_step(step) && (step.time != 0 || step.duration != 0); });
}

bool replay_sequence(const StateVisitor& visit) {
  Sequence sequence(&visit);
  const bool timed = Brel.durative_actions || Brel.timed_initial_literals;
  int position = 0;
  for (const PlanStep& step : traj_plan) {
    if (!is_step(step)) continue;
    if (!sequence.take(timed ? step : PlanStep{step.op, static_cast<double>(position++), 1})) return false;
  }
  while (sequence.take_literal(kForever)) continue;
  return true;
}

// The sequence decides which effects fire; the happenings are replayed from those. After a step
// that does not apply, only what comes before its start is replayed.
bool replay_happenings(const StateVisitor& visit) {
  Sequence sequence(nullptr);
  std::vector<Event> events;
  double until = kForever;
  for (const PlanStep& step : traj_plan) {
    if (!is_step(step)) continue;
    if (!sequence.take(step)) {
      until = step.time;
      break;
    }
    for (Event& event : step_events(step, sequence.before_last_step())) events.push_back(std::move(event));
  }
  for (const TimedInitialLiteral* literal : literals_in_time_order()) {
    if (literal->time <= until) events.push_back(literal_event(*literal));
  }
  visit_happenings(std::move(events), visit);
  return until == kForever;
}

}  // namespace

bool replay_trajectory(const StateVisitor& visit) {
  return is_scheduled() ? replay_happenings(visit) : replay_sequence(visit);
}

void fail_on_infeasible_step(const char* activity) {
  fail_on_stderr("Unexpected error during %s: infeasible action\n", activity);
}

}  // namespace korvex
