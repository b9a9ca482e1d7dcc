/*
 * Judges modal constraints over the states a plan passes through. Each observe() call notes, per
 * modality and binding, the index of the current state where it matters; breaches() later turns
 * these marks into failures, which either throw or are counted as violated preferences. Since
 * AtEnd is marked only in breaches(), the evaluator must still hold the final state then.
 */
#include "trajectory.h"

#include <algorithm>
#include <set>

#include "describe.h"

using enum Modality::Kind;

void Trajectory::observe(double time) {
  // Comes first because mark() records the index of the last time.
  times_.push_back(time);
  for (const Modality& modality : evaluator_.task().constraints)
    if (modality.kind != AtEnd) mark(modality);
  for (const TrajectoryPreference& preference : evaluator_.task().trajectoryPreferences)
    for (const Modality& modality : preference.parts)
      if (modality.kind != AtEnd) mark(modality);
}

void Trajectory::mark(const Modality& modality) {
  const Modality::Kind kind = modality.kind;
  // Modalities that demand truth record the states where the condition is false; the others record
  // those where it is true. breach() reads the marks in that sense.
  const bool notable = kind != AtEnd && kind != Always && kind != HoldDuring && kind != HoldAfter;
  // The index i selects the first or second list of marks, one per condition.
  for (size_t i = 0; i < modality.conditions.size(); ++i)
    for (const Tuple& objects : evaluator_.matches(modality.variables, modality.conditions[i], notable))
      marks_[&modality][objects][i].push_back(times_.size() - 1);
}

void Trajectory::requireConstraints() {
  for (const Modality& modality : evaluator_.task().constraints) {
    const auto found = breaches(modality);
    if (found.empty()) continue;
    // The map is ordered, so the breach with the smallest tuple is reported.
    const auto& [objects, reason] = *found.begin();
    evaluator_.bind(modality.variables, objects);
    throw Invalid(describe(evaluator_, modality) + " is broken: " + reason);
  }
}

void Trajectory::countViolatedPreferences() {
  for (const TrajectoryPreference& preference : evaluator_.task().trajectoryPreferences) {
    // A part may bind more variables than the preference. With one preference variable, breaches
    // for (3, 7) and (3, 9) both shorten to (3) and count once.
    std::set<Tuple> violated;
    for (const Modality& modality : preference.parts)
      for (const auto& [objects, reason] : breaches(modality))
        violated.emplace(objects.begin(), objects.begin() + std::ssize(preference.variables));
    evaluator_.violations[preference.name] += std::ssize(violated);
  }
}

// The bindings for which the modality fails, each with the reason.
std::map<Tuple, std::string> Trajectory::breaches(const Modality& modality) {
  if (modality.kind == AtEnd) mark(modality);
  std::map<Tuple, Marks>& marks = marks_[&modality];
  // True for Sometime and Within: a binding for which the condition never held has no entry yet
  // and would be missed. try_emplace leaves existing marks alone.
  if (breach(modality, {}))  // then the bindings without marks fail too
    for (const Tuple& objects : evaluator_.matches(modality.variables, Condition(), true)) marks.try_emplace(objects);

  std::map<Tuple, std::string> found;
  for (const auto& [objects, marksOfBinding] : marks)
    if (auto reason = breach(modality, marksOfBinding)) found.emplace(objects, std::move(*reason));
  return found;
}

std::optional<std::string> Trajectory::breach(const Modality& modality, const Marks& marks) const {
  const auto& [first, second] = marks;
  // A state lasts until the next one begins, and the last has no end. With times 0, 4 and 9, state
  // 1 lasts beyond 5 but not beyond 9.
  const auto lastsBeyond = [&](size_t state, double time) {
    return state + 1 == times_.size() || times_[state + 1] > time;
  };
  switch (modality.kind) {
    case AtEnd:
    case Always:
      if (!first.empty()) return "it is false " + when(first[0]);
      break;
    case Sometime:
    case Within:
      if (first.empty()) return "it is never true";
      if (modality.kind == Within && times_[first[0]] > modality.times[0])
        return "it is first true " + when(first[0]) + ", late by " + describe(times_[first[0]] - modality.times[0]);
      break;
    case AtMostOnce:
      // The true states must have consecutive indices: 2, 3, 6 means false in state 4 and true
      // again in 6.
      for (size_t i = 1; i < first.size(); ++i)
        if (first[i] != first[i - 1] + 1)
          return "it is true " + when(first[0]) + ", false " + when(first[i - 1] + 1) + " and true again " +
                 when(first[i]);
      break;
    case SometimeBefore:
      // The second condition must hold in a strictly earlier state; the same state is not enough.
      if (!first.empty() && (second.empty() || second[0] >= first[0]))
        return "the first condition is true " + when(first[0]) + " and the second in no earlier state";
      break;
    case SometimeAfter:
    case AlwaysWithin:
      for (size_t state : first) {
        // Marks are appended in ascending order, as the search requires. The same state counts as
        // an answer, and the nearest one decides the deadline: with a limit of 5, a trigger at 10
        // and an answer at 16 is a breach.
        const auto answer = std::ranges::lower_bound(second, state);
        if (answer == second.end())
          return "the first condition is true " + when(state) + " and the second never from then on";
        if (modality.kind == AlwaysWithin && times_[*answer] > times_[state] + modality.times[0])
          return "the first condition is true " + when(state) + " and the second only " + when(*answer);
      }
      break;
    case HoldDuring:
    case HoldAfter:
      for (size_t state : first)
        if (lastsBeyond(state, modality.times[0]) && (modality.kind == HoldAfter || times_[state] < modality.times[1]))
          return "it is false in the state that begins " + when(state);
      break;
  }
  return std::nullopt;
}

std::string Trajectory::when(size_t state) const {
  // State 0 is the first one observed, before any step.
  return state == 0 ? "at the outset" : "at time " + describe(times_[state]);
}
