/*
 * Simulates a plan against a task and throws Invalid at the first fault. Steps are first tied to
 * their actions and objects, then split into start and end events, which are sorted by time
 * together with the timed literals and grouped into happenings. For each happening, the conditions
 * and changes are worked out on the old state, checked for interference and only then applied;
 * after that come the invariants of running steps and the trajectory constraints. The goal, the
 * constraints as a whole and the metric are judged at the end. One evaluator holds the state, the
 * variable binding, the duration and the phase for all of this, so it must be set up for a step
 * before that step's formulas are evaluated.
 */
#include "checker.h"

#include <algorithm>
#include <set>

#include "describe.h"
#include "footprint.h"
#include "trajectory.h"

namespace {

// A plan step tied to its action, with what has to be remembered between its start and its end.
struct Step {
  std::string label;
  // Points into the task's action table, so the task must outlive the step.
  const Action* action = nullptr;
  Tuple arguments;
  double start = 0;
  // Stays 0 for an action that is not durative.
  double duration = 0;
  std::vector<std::vector<Tuple>> liveBindings;  // by effect: the bindings whose condition has held so far
  std::vector<std::set<Tuple>> violated;         // by preference
};

// The start or the end of a step, or a timed initial literal.
struct Event {
  double time = 0;
  Phase phase = Phase::Start;
  // Exactly one of `step` and `literal` is set; a null `step` is how the code below recognises a
  // timed literal.
  Step* step = nullptr;
  const Change* literal = nullptr;
};

// Runs `body`, and puts the text from `context` in front of any fault that it finds.
void inContext(const auto& context, const auto& body) {
  // `context` is a callable so that its text is built only when a fault is caught. Calls nest, and
  // the outermost text ends up first, as in "step 2 (...) at time 3: effect fails: ...".
  try {
    body();
  } catch (const Invalid& fault) {
    throw Invalid(context() + ": " + fault.what());
  }
}

void resolveCall(const Task& task, const PlanStep& written, Step& step) {
  const auto action = task.actions.find(written.action);
  if (action == task.actions.end()) throw Invalid("the domain has no such action");
  step.action = &action->second;
  const Variables& parameters = step.action->parameters;
  if (written.arguments.size() != parameters.size())
    throw Invalid("the action takes " + std::to_string(parameters.size()) + " argument(s)");
  // Arguments match parameters by position. The names become object ids here, and the later code
  // works with ids alone.
  for (size_t i = 0; i < parameters.size(); ++i) {
    const std::string& name = written.arguments[i];
    const auto object = task.objectIds.find(name);
    if (object == task.objectIds.end()) throw Invalid("there is no object '" + name + "'");
    const Type& type = task.typeOf(parameters[i]);
    if (!type.contains[object->second])
      throw Invalid("argument " + std::to_string(i + 1) + ", '" + name + "', is not of type " + type.name);
    step.arguments.push_back(object->second);
  }
}

void resolveTiming(const PlanStep& written, Step& step) {
  if (written.time < 0) throw Invalid("the start time is negative");
  step.start = written.time;
  // Only durative actions get an end event, so the duration of other actions is not looked at.
  if (!step.action->durative) return;
  if (!written.duration) throw Invalid("a durative action needs a [duration]");
  // A duration of 0 passes; the start and the end then fall into the same happening.
  if (*written.duration < 0) throw Invalid("the duration is negative");
  step.duration = *written.duration;
}

Step resolveStep(const Task& task, const PlanStep& written, size_t number) {
  Step step;
  // The label is complete before anything is resolved, so that a fault in the call or the timing
  // can already name the step.
  step.label = "step " + std::to_string(number) + " (" + written.action;
  for (const std::string& argument : written.arguments) step.label += " " + argument;
  step.label += ") on line " + std::to_string(written.line);
  inContext([&] { return step.label + " at time " + describe(written.time); },
            [&] {
              resolveCall(task, written, step);
              resolveTiming(written, step);
            });
  // One slot for each effect and preference of the action. Later loops run over these vectors and
  // use the same index for the action's own lists, so the sizes must agree.
  step.liveBindings.resize(step.action->effects.size());
  step.violated.resize(step.action->preferences.size());
  return step;
}

bool isNumeric(Change::Kind kind) { return kind != Change::Add && kind != Change::Delete; }

// Looks at the task, not at the plan: one durative action in the domain is enough, even if no step
// uses it.
bool isTemporal(const Task& task) {
  return !task.timedLiterals.empty() ||
         std::ranges::any_of(task.actions, [](const auto& entry) { return entry.second.durative; });
}

std::string label(const Event& event) {
  const std::string time = " at time " + describe(event.time);
  if (!event.step) return "a timed initial literal" + time;
  if (!event.step->action->durative) return event.step->label + time;
  return (event.phase == Phase::Start ? "start of " : "end of ") + event.step->label + time;
}

// Meant for a single `run`, since the state, the violation counts and the running steps carry over
// from one happening to the next.
class Execution {
 public:
  Execution(const Task& task, const std::vector<PlanStep>& plan, double tolerance)
      : task_(task), tolerance_(tolerance), evaluator_(task), trajectory_(evaluator_) {
    for (const PlanStep& written : plan) steps_.push_back(resolveStep(task, written, steps_.size() + 1));
  }

  Outcome run() {
    // The empty author marks a fact as initial; `history` in describe.cpp tells it from a later
    // change by this.
    for (const Change& change : task_.initialState) apply(instantiate(change), "");
    observe(0);
    const std::vector<Event> events = schedule();
    for (auto first = events.begin(); first != events.end();) {
      // The window is measured from the first event of the happening, not from the previous one,
      // so close events do not chain. With a tolerance of 0.1 the window is 0.01: events at 0,
      // 0.008 and 0.016 give two happenings, the last event being alone. The tolerance must not be
      // negative, or the first event would lie outside its own window and the loop would not
      // advance.
      const double limit = first->time + tolerance_ / 10;
      const auto last = std::find_if(first, events.end(), [&](const Event& event) { return event.time > limit; });
      happen({first, last});
      first = last;
    }
    return conclude();
  }

 private:
  std::vector<Event> schedule() {
    std::vector<Event> events;
    for (Step& step : steps_) {
      // The events keep pointers into `steps_`, which must not grow after this.
      events.push_back({step.start, Phase::Start, &step, nullptr});
      if (step.action->durative) events.push_back({step.start + step.duration, Phase::End, &step, nullptr});
    }
    for (const TimedChange& timed : task_.timedLiterals)
      events.push_back({timed.time, Phase::Start, nullptr, &timed.change});
    // The sort has to be stable: the start of a step with duration 0 must stay before its end, so
    // that `happen` adds the step to `running_` before it removes it.
    std::ranges::stable_sort(events, {}, &Event::time);
    return events;
  }

  // All events of a happening see the state before it.
  void happen(std::span<const Event> events) {
    const double time = events.front().time;
    std::vector<Footprint> footprints;
    // The footprint at index i belongs to the event at index i. Nothing is applied in this loop,
    // so the order of the events does not influence what they see.
    for (const Event& event : events) {
      Footprint& footprint = footprints.emplace_back(Footprint{ReadSet(task_, event.phase), {}});
      if (event.step)
        inContext([&] { return label(event) + company(event, events); }, [&] { prepare(event, footprint); });
      else
        footprint.changes.push_back(instantiate(*event.literal));
    }
    requireIndependence(events, footprints);

    // Deletes of all events go before the adds, so a fact that is both deleted and added ends up
    // true. Numeric changes run in the second pass.
    for (const bool deleting : {true, false}) {
      for (size_t i = 0; i < events.size(); ++i) {
        const std::string author = label(events[i]);
        for (const GroundChange& change : footprints[i].changes)
          if ((change.kind == Change::Delete) == deleting) apply(change, author);
      }
    }

    for (const Event& event : events) {
      if (!event.step) continue;
      // Only step events move the end time. A literal at time 100 after a last step that ends at
      // 10 leaves it at 10.
      endTime_ = time;
      if (event.phase == Phase::End)
        std::erase(running_, event.step);
      else if (event.step->action->durative)
        running_.push_back(event.step);
    }
    // `running_` is already up to date here: a step that has just started is checked against the
    // state its start produced, and one that has just ended is no longer checked.
    for (Step* step : running_) checkInvariants(*step, time);
    observe(time);
  }

  // Names the events that share a happening with `event`, for its failure may be theirs.
  static std::string company(const Event& event, std::span<const Event> events) {
    if (events.size() == 1) return "";
    // Compares addresses, so `event` must be a reference into `events`, not a copy. With three
    // events the text names one other and adds "and 1 more".
    const Event& other = &event == &events[0] ? events[1] : events[0];
    const std::string more = events.size() > 2 ? " and " + std::to_string(events.size() - 2) + " more" : "";
    return " [simultaneous with " + label(other) + more + "]";
  }

  void requireIndependence(std::span<const Event> events, const std::vector<Footprint>& footprints) const {
    for (size_t i = 0; i < events.size(); ++i) {
      for (size_t j = 0; j < events.size(); ++j) {
        // Two timed literals are never held against each other. Other pairs are tested in both
        // orders, so `interference` need not be symmetric.
        if (i == j || (!events[i].step && !events[j].step)) continue;
        if (const auto clash = interference(task_, footprints[i], footprints[j]))
          throw Invalid("mutex: " + label(events[i]) + " is simultaneous with " + label(events[j]) + ": " + *clash);
      }
    }
  }

  // Must come before any evaluation for a step, because the evaluator still holds what the
  // previous step left in it.
  void focusOn(const Step& step, Phase phase) {
    evaluator_.bind(step.action->parameters, step.arguments);
    evaluator_.duration = step.duration;
    evaluator_.phase = phase;
  }

  // Checks the conditions of a step's event and works out its changes, without applying them.
  void prepare(const Event& event, Footprint& footprint) {
    Step& step = *event.step;
    const Action& action = *step.action;
    focusOn(step, event.phase);
    // The condition may mention the locals, so they need their objects before it is checked and
    // before its reads are recorded.
    if (!action.locals.empty()) bindLocals(action);
    require(action.condition, action.durative
                                  ? std::string(kPhaseNames[static_cast<size_t>(event.phase)]) + " condition"
                                  : "precondition");
    footprint.reads.add(action.condition, evaluator_.binding());

    for (const DurationBound& bound : action.duration) {
      if (bound.phase != event.phase) continue;
      requireDuration(bound);
      footprint.reads.add(bound.value, evaluator_.binding());
    }

    notePreferences(step);
    // Preferences cannot make the step fail, but what they read still counts towards interference
    // with simultaneous events.
    for (const Preference& preference : action.preferences)
      footprint.reads.add(preference.condition, evaluator_.binding());

    inContext([] { return std::string("effect fails"); }, [&] { collectChanges(step, footprint); });
  }

  void require(const Condition& condition, const std::string& role) {
    inContext([&] { return role + " fails"; },
              [&] {
                if (!evaluator_.holds(condition)) throw Invalid(explain(evaluator_, condition));
              });
  }

  void bindLocals(const Action& action) {
    const std::vector<Tuple> choices = evaluator_.matches(action.locals, action.condition, true);
    if (choices.empty())
      throw Invalid("precondition fails: no choice of :vars satisfies " + describe(evaluator_, action.condition));
    // The first choice that satisfies the condition is taken, and the step's effects are then
    // worked out with it.
    evaluator_.bind(action.locals, choices[0]);
  }

  void requireDuration(const DurationBound& bound) {
    const double limit = evaluator_.value(bound.value);
    if (compare(bound.comparison, evaluator_.duration, limit, tolerance_)) return;
    throw Invalid("duration " + describe(evaluator_.duration) + " breaks (" +
                  std::string(kComparisonNames[static_cast<size_t>(bound.comparison)]) + " ?duration " +
                  describe(evaluator_, bound.value) + "), whose right side is " + describe(limit));
  }

  // A preference counts once for a step, however many of the step's phases violate it.
  void notePreferences(Step& step) {
    for (size_t i = 0; i < step.violated.size(); ++i) {
      const Preference& preference = step.action->preferences[i];
      // The look-up creates the entry, so a preference that is never violated is reported with 0.
      long& count = evaluator_.violations[preference.name];
      for (Tuple& objects : evaluator_.matches(preference.variables, preference.condition, false))
        count += step.violated[i].insert(std::move(objects)).second;
    }
  }

  void collectChanges(Step& step, Footprint& footprint) {
    for (size_t i = 0; i < step.liveBindings.size(); ++i) {
      const Effect& effect = step.action->effects[i];
      // The start finds the bindings whose condition holds; later phases can only remove some. A
      // change at the end therefore happens only for bindings that have passed since the start.
      if (evaluator_.phase == Phase::Start)
        step.liveBindings[i] = evaluator_.matches(effect.variables, effect.condition, true);
      else
        dropFailedBindings(effect, step.liveBindings[i]);

      for (const Tuple& objects : step.liveBindings[i]) {
        evaluator_.bind(effect.variables, objects);
        for (const Change& change : effect.changes) {
          // The start also meets the changes meant for the end, and leaves them for the end event.
          if (change.phase != evaluator_.phase) continue;
          footprint.changes.push_back(instantiate(change));
          footprint.reads.add(change.value, evaluator_.binding());
        }
      }
      // The effect's variables are released before the condition is recorded, so that its reads
      // are not narrowed to the last binding of the loop.
      evaluator_.unbind(effect.variables);
      footprint.reads.add(effect.condition, evaluator_.binding());
    }
    // Covers the updates within one event; those of different events are compared by
    // `requireIndependence`.
    requireConsistentUpdates(footprint.changes);
  }

  void dropFailedBindings(const Effect& effect, std::vector<Tuple>& bindings) {
    std::erase_if(bindings, [&](const Tuple& objects) {
      evaluator_.bind(effect.variables, objects);
      return !evaluator_.holds(effect.condition);
    });
    // Without this, the last objects tried would stay bound and colour later evaluations.
    evaluator_.unbind(effect.variables);
  }

  GroundChange instantiate(const Change& change) {
    const GroundChange result{change.kind, evaluator_.ground(change.target), evaluator_.value(change.value)};
    // Only an assignment may give a value to a fluent that has none. The other numeric kinds start
    // from the old value, which `apply` reads without a further check.
    if (change.kind == Change::Assign || !isNumeric(change.kind)) return result;
    if (!evaluator_.state().value(result.target))
      throw Invalid(describe(task_, result.target) + " is updated while undefined");
    if (change.kind == Change::ScaleDown && result.value == 0)
      throw Invalid(describe(task_, result.target) + " is divided by zero");
    return result;
  }

  void requireConsistentUpdates(const std::vector<GroundChange>& changes) const {
    // Compares each update with the ones before it, so a pair is seen once. Starting from 5,
    // adding 2 and then scaling by 3 gives 21, while the other order gives 17.
    for (auto a = changes.begin(); a != changes.end(); ++a)
      for (auto b = changes.begin(); isNumeric(a->kind) && b != a; ++b)
        if (a->target == b->target && !commute(a->kind, b->kind))
          throw Invalid(describe(task_, a->target) + " is updated twice, and the order would matter");
  }

  void apply(const GroundChange& change, const std::string& author) {
    State& state = evaluator_.changeState();
    if (!isNumeric(change.kind)) {
      const bool isTrue = change.kind == Change::Add;
      // Deleting a fact that is not true leaves its entry alone, so `lastChange` still names the
      // step that really removed it. Adding a fact that is already true does replace the author.
      if (isTrue || state.isTrue(change.target)) state.setFact(change.target, isTrue).lastChange = author;
      return;
    }
    // The amount was fixed on the old state, but the base is read now, so that updates add up:
    // increases by 2 and 3 from 5 give 10.
    double value = change.kind == Change::Assign ? change.value : *state.value(change.target);
    if (change.kind == Change::Increase) value += change.value;
    if (change.kind == Change::Decrease) value -= change.value;
    if (change.kind == Change::ScaleUp) value *= change.value;
    if (change.kind == Change::ScaleDown) value /= change.value;
    state.setValue(change.target, value);
  }

  // Applies to the states from just after a step's start to just before its end.
  void checkInvariants(Step& step, double time) {
    const auto context = [&] {
      return step.label + " running from " + describe(step.start) + " to " + describe(step.start + step.duration) +
             ", at time " + describe(time);
    };
    inContext(context, [&] {
      focusOn(step, Phase::During);
      require(step.action->condition, "over all condition");
      notePreferences(step);
      // Effects whose condition has no invariant part keep their bindings until the end event.
      for (size_t i = 0; i < step.liveBindings.size(); ++i)
        if (const Effect& effect = step.action->effects[i]; effect.condition.hasInvariant)
          dropFailedBindings(effect, step.liveBindings[i]);
    });
  }

  void observe(double time) {
    // The events and invariants before this may have left another phase behind. The goal check in
    // `conclude` relies on this reset too, as `run` observes last.
    evaluator_.phase = Phase::Start;
    inContext([&] { return "constraints at time " + describe(time); }, [&] { trajectory_.observe(time); });
  }

  // The final state is the one after all timed initial literals, even those later than the last step.
  Outcome conclude() {
    inContext([&] { return "end of the plan at time " + describe(endTime_); }, [&] { require(task_.goal, "goal"); });
    inContext([] { return std::string("constraint"); }, [&] { trajectory_.requireConstraints(); });
    Outcome outcome;
    outcome.makespan = isTemporal(task_) ? endTime_ : static_cast<double>(steps_.size());
    inContext([] { return std::string("metric"); },
              [&] {
                for (const Preference& preference : task_.goalPreferences)
                  evaluator_.violations[preference.name] +=
                      std::ssize(evaluator_.matches(preference.variables, preference.condition, false));
                // The metric may refer to violation counts and to the total time, so both must be
                // final before it is evaluated.
                trajectory_.countViolatedPreferences();
                evaluator_.totalTime = outcome.makespan;
                if (task_.metric) outcome.metric = evaluator_.value(*task_.metric);
              });
    outcome.violations = evaluator_.violations;
    return outcome;
  }

  const Task& task_;
  const double tolerance_;
  // Declared before `trajectory_`, which is constructed from it; members are initialised in the
  // order of declaration.
  Evaluator evaluator_;
  Trajectory trajectory_;
  std::vector<Step> steps_;
  // Durative steps that have started and not yet ended, as pointers into `steps_`.
  std::vector<Step*> running_;
  double endTime_ = 0;
};

}  // namespace

Outcome checkPlan(const Task& task, const std::vector<PlanStep>& plan, double tolerance) {
  return Execution(task, plan, tolerance).run();
}
