#include <algorithm>
#include <vector>

#include "numfront/connectivity.h"
#include "plans/plan_check.h"
#include "plans/scheduling/footprint.h"
#include "plans/scheduling/schedulers.h"
#include "plans/scheduling/timed_windows.h"
#include "support/containers.h"

namespace korvex {
namespace {

// The spread between consecutive starts grows with the plan, to stay this share of its last start.
constexpr double kMaxStartOverSpread = 1e6;

// A step has to keep this far from the literal that closes its window.
constexpr double kWindowMargin = kSeparation / 2;

// What the steps placed so far do with a fact, beyond their claims.
struct FactRecord {
  std::vector<Interval> needed;
  std::vector<Interval> borrowed;
  double held_until = kEndOfTime;  // the end of its last adder, if that only holds it
};

// The effect that comes closest to having only the operator's own conditions, which no step escapes.
int least_conditional(const std::vector<int>& effects) {
  return std::ranges::min(effects, {}, [](int ef) { return dis_gef_conn[ef].PC.size(); });
}

// Places steps one by one, without gaps: a step may start at the very time at which another ends.
class Timetable {
 public:
  void clear() {
    uses_.reset(count_items());
    for (const int fact : touched_) {
      facts_[fact].needed.clear();
      facts_[fact].borrowed.clear();
      facts_[fact].held_until = kEndOfTime;
    }
    touched_.clear();
    facts_.resize(dis_gft_conn.size());
  }

  // `delay` is how much later the step is expected to start once the gaps are put in.
  bool place(PlanStep& step, double delay, double earliest) {
    const Footprint& footprint = footprint_of(step.op);
    const double length = on_grid(step.duration);
    collect_exclusions(footprint);
    for (double start = std::max(earliest, dependent_efs(footprint));;) {
      step.time = past_exclusions(start, length);
      const std::optional<double> in_window = start_in_windows(step, delay);
      if (!in_window) return false;
      if (*in_window == step.time) break;
      start = *in_window;
    }
    const Interval run = {step.time, on_grid(step.time + length)};
    if (outlasts_a_holder(footprint, run)) return false;
    record(footprint, run);
    return true;
  }

 private:
  // The earliest start that the steps on which this one depends allow.
  double dependent_efs(const Footprint& footprint) const {
    double start = 0;
    for (const auto [item, role] : footprint.claims) start = std::max(start, uses_.free_from(item, role));
    for (const int fact : footprint.held) {
      start = std::max({start, uses_.free_from(fact, Role::Adds), uses_.free_from(fact, Role::Deletes)});
    }
    return start;
  }

  void collect_exclusions(const Footprint& footprint) {
    exclusions_.clear();
    for (const int fact : footprint.borrowed) append(exclusions_, facts_[fact].needed);
    for (const TimedUse& need : footprint.needs) {
      if (!contains(footprint.borrowed, need.item)) append(exclusions_, facts_[need.item].borrowed);
    }
    std::ranges::sort(exclusions_, {}, &Interval::start);
  }

  // Of two steps with equal starts the new one comes second, so it is inside the other even if it
  // takes no time.
  double past_exclusions(double start, double length) const {
    for (const Interval other : exclusions_) {
      if (other.start > start && other.start >= on_grid(start + length)) break;
      start = std::max(start, other.end);
    }
    return start;
  }

  // A window that the delay may make the step miss is taken only when there is no later one. The
  // conditions of the first effect are waited for if they can still hold.
  static std::optional<double> start_in_windows(const PlanStep& step, double delay) {
    const std::vector<int>& effects = gop_conn[step.op].E;
    if (dis_gtif.empty() || effects.empty()) return step.time;
    for (const double margin : {delay, 0.0}) {
      for (const int ef : {effects.front(), least_conditional(effects)}) {
        if (const auto start = first_start_in_windows(ef, step.duration, step.time, margin)) return start;
      }
    }
    return std::nullopt;
  }

  bool outlasts_a_holder(const Footprint& footprint, Interval run) const {
    return std::ranges::any_of(footprint.needs, [&](const TimedUse& need) {
      return !contains(footprint.held, need.item) &&
             (need.when == kAtStart ? run.start : run.end) >= facts_[need.item].held_until;
    });
  }

  void record(const Footprint& footprint, Interval run) {
    for (const auto [item, role] : footprint.claims) {
      uses_.record(item, role, run.end);
      if (role == Role::Adds && item < size_of(facts_)) facts_[item].held_until = kEndOfTime;
    }
    for (const TimedUse& need : footprint.needs) touch(need.item).needed.push_back(run);
    for (const int fact : footprint.borrowed) touch(fact).borrowed.push_back(run);
    // Users of a held fact may start with its holder; whoever changes it waits for the holder's end.
    for (const int fact : footprint.held) {
      uses_.record(fact, Role::Adds, run.start);
      uses_.record(fact, Role::Needs, run.end);
      touch(fact).held_until = run.end;
    }
  }

  FactRecord& touch(int fact) {
    touched_.push_back(fact);
    return facts_[fact];
  }

  UseTimes uses_;
  std::vector<FactRecord> facts_;
  std::vector<int> touched_;
  std::vector<Interval> exclusions_;  // of the step being placed: the runs that it may not overlap
};

// Delays each step a little more than the one before it, which opens a gap after every dependency.
void spread_starts(Plan& plan) {
  if (plan.empty()) return;
  double spread = kSeparation;
  while (plan.back().time > spread * kMaxStartOverSpread) spread *= 2;
  for (int i = 0; i < size_of(plan); ++i) plan[i].time = on_grid(plan[i].time + kSeparation + spread * i);
}

bool is_inside_windows(const PlanStep& step) {
  const std::vector<int>& effects = gop_conn[step.op].E;
  return effects.empty() ||
         first_start_in_windows(least_conditional(effects), step.duration, step.time, kWindowMargin) == step.time;
}

// The goal is tested once every literal has happened. So the last step to add a goal that a
// literal takes away for good has to add it after that literal; this gives each step's earliest start.
std::vector<double> starts_after_closings(const Plan& plan, std::span<const int> goals) {
  std::vector<double> earliest(plan.size(), 0);
  for (const int goal : goals) {
    if (!final_closing(goal)) continue;
    const auto adds_goal = [&](int ef) { return moments_of(ef, Use::Adds, goal) != 0; };
    for (int i = size_of(plan) - 1; i >= 0; --i) {
      const std::vector<int>& effects = gop_conn[plan[i].op].E;
      const auto adder = std::ranges::find_if(effects, adds_goal);
      if (gop_conn[plan[i].op].is_timed_literal() || adder == effects.end()) continue;
      earliest[i] = first_start_adding_after_closing(*adder, goal, plan[i].duration, earliest[i]);
      break;
    }
  }
  return earliest;
}

}  // namespace

bool schedule_actions(Plan& plan, std::span<const int> goals) {
  static Timetable timetable;
  timetable.clear();
  const double delay = kSeparation * (size_of(plan) + 1);
  const std::vector<double> earliest = starts_after_closings(plan, goals);
  for (int i = 0; i < size_of(plan); ++i) {
    PlanStep& step = plan[i];
    // A literal happens at its own time, and the windows already say what that means for others.
    if (gop_conn[step.op].is_timed_literal()) {
      step.time = 0;
    } else if (!timetable.place(step, delay, earliest[i])) {
      return false;
    }
  }
  std::ranges::stable_sort(plan, {}, &PlanStep::time);
  spread_starts(plan);
  return dis_gtif.empty() || std::ranges::all_of(plan, is_inside_windows);
}

}  // namespace korvex
