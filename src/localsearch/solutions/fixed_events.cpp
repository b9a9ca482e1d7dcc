/*
 * Finds the earliest start at which a step does not collide with events whose times are fixed. The
 * constructor gathers the events of each fact and sorts them. The writer then takes the steps in
 * level order, asks for the free start of each and notes the step once its time is settled, so
 * that later steps can rely on what it adds. Facts without fixed events have no history and cause
 * no wait.
 */
#include "localsearch/solutions/fixed_events.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "localsearch/effect_lists.h"
#include "plans/plan_check.h"
#include "plans/scheduling/timed_windows.h"

namespace korvex {
namespace {

// Times closer than this are simultaneous. It falls short of the separation by a rounding error.
constexpr double kSimultaneous = kSeparation * 0.99;

// Visits (fact, time, whether it is added).
template <class Visit>
void for_each_effect(const PlanStep& step, Visit&& visit) {
  const EfConn& action = gef_conn[step.op];
  for_each_fact({action.special.dels_start}, [&](int fact) { visit(fact, step.time, false); });
  for_each_fact({action.special.adds_start}, [&](int fact) { visit(fact, step.time, true); });
  for_each_fact({action.dels_end}, [&](int fact) { visit(fact, step.end(), false); });
  for_each_fact({action.adds_end}, [&](int fact) { visit(fact, step.end(), true); });
}

}  // namespace

FixedEvents::FixedEvents(const Plan& timeline, BitRow initial_facts) : initial_facts_(std::move(initial_facts)) {
  for (int op = 0; op < size_of(gop_conn); ++op) {
    if (gop_conn[op].is_timed_literal()) add_effects({op, literal_time(op)});
  }
  for (const PlanStep& step : timeline) add_effects(step);
  for (auto& [fact, history] : histories_) {
    // False sorts before true, so at equal times a delete comes before an add and the fact counts
    // as present afterwards.
    std::ranges::sort(history.events, {}, [](const Event& event) { return std::pair(event.time, event.adds); });
  }
}

void FixedEvents::add_effects(const PlanStep& step) {
  for_each_effect(step, [&](int fact, double time, bool adds) { histories_[fact].events.push_back({time, adds}); });
}

void FixedEvents::note_step(const PlanStep& step) {
  for_each_effect(step, [&](int fact, double time, bool adds) {
    // A lookup that creates nothing: only facts with fixed events need to know when a step
    // supplied them.
    const auto found = histories_.find(fact);
    if (adds && found != histories_.end()) found->second.supplied = std::max(found->second.supplied, time);
  });
}

// Goes through the events in order of time and tracks whether the fact is missing. If it is
// deleted at 5, added at 9 and needed from 6 to 7, the wait is 3 plus one separation.
double FixedEvents::wait_for_fact(int fact, double from, double to) const {
  const auto found = histories_.find(fact);
  if (found == histories_.end()) return 0;
  const auto& [events, supplied] = found->second;
  bool missing = supplied < 0 && !test_bit(initial_facts_, fact);
  for (const auto& [time, adds] : events) {
    if (!adds) {
      // A delete before the last supply has been made good by a step, and one after the end of the
      // need comes too late to matter.
      missing |= time >= supplied && time < to + kSimultaneous;
    } else if (std::exchange(missing, false) && time > from - kSimultaneous) {
      return time + kSeparation - from;
    }
  }
  return 0;
}

// Adds count as much as deletes. A time that nearly coincides with an event is moved to one
// separation after it, so the wait is positive.
double FixedEvents::wait_for_quiet(int fact, double time) const {
  const auto found = histories_.find(fact);
  if (found == histories_.end()) return 0;
  for (const Event& event : found->second.events) {
    if (std::abs(event.time - time) < kSimultaneous) return event.time + kSeparation - time;
  }
  return 0;
}

double FixedEvents::longest_wait(const PlanStep& step) const {
  double wait = 0;
  for_each_open_condition(gef_conn[step.op], [&](int fact, TimePoint point) {
    // A start or end condition is a single moment, so both bounds are equal. A condition over all
    // spans the whole step and is not tested for coincidence with events.
    const double from = point == TimePoint::End ? step.end() : step.time;
    const double to = point == TimePoint::Start ? step.time : step.end();
    wait = std::max(wait, wait_for_fact(fact, from, to));
    if (point != TimePoint::OverAll) wait = std::max(wait, wait_for_quiet(fact, from));
  });
  for_each_effect(step, [&](int fact, double time, bool) { wait = std::max(wait, wait_for_quiet(fact, time)); });
  return wait;
}

// Each wait takes one use of a fact past an event for good, so there are only finitely many.
double FixedEvents::first_free_start(const PlanStep& step) const {
  PlanStep moved = step;
  for (double wait = longest_wait(moved); wait > 0; wait = longest_wait(moved)) {
    // The step moves by whole separations and by at least one, so each round makes progress. A
    // wait of 2.4 separations moves it by 2, and the next round finds what is left.
    const double later = moved.time + std::max(1.0, std::round(wait / kSeparation)) * kSeparation;
    if (later == moved.time) break;  // too far out for a double to hold the separation
    moved.time = later;
  }
  return moved.time;
}

}  // namespace korvex
