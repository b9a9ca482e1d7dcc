#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "constraints/state_invariants.h"
#include "numfront/connectivity.h"
#include "plans/plan_check.h"
#include "plans/scheduling/footprint.h"
#include "plans/scheduling/schedulers.h"
#include "plans/scheduling/timed_windows.h"
#include "support/containers.h"

namespace korvex {
namespace {

// The spread between consecutive starts grows with the plan, to stay this share of its last start.
// Starts are doubles, so the spread stays at the least separation until the last start passes 1e9;
// only there would five decimals of a start, or a gap of 0.001, no longer survive the sums.
constexpr double kMaxStartOverSpread = 1e12;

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

// A step that could not be placed, and what may still help: starting the step that added one of its
// conditions later, so that it adds the fact after the literal that takes it away before the use;
// or, where the start gave that fact, a plan with a step that adds it.
struct Miss {
  std::optional<int> adder = std::nullopt;
  Closing closing = {};
  std::optional<int> start_fact = std::nullopt;
  std::optional<int> literal_fact = std::nullopt;
};

// What the last schedule found the plan to take from the start after a literal took it away.
std::vector<int> closed_start_facts;
// And what it took from literals whose windows no step could use, though a step could add it.
std::vector<int> closed_literal_facts;

// What a step does with the facts that literals govern, which are the only ones whose supply the
// windows read. A step's needs and adds are those of the effect which no step escapes.
struct WindowedFacts {
  struct Add {
    int fact = 0;
    bool at_end = false;
  };

  bool needed = false;
  std::vector<int> taken;  // deleted, or held until the step's end
  std::vector<Add> added;  // applied after `taken`, so that an add wins
};

WindowedFacts make_windowed_facts(int op) {
  WindowedFacts windowed;
  const Footprint& footprint = footprint_of(op);
  for (const auto [item, role] : footprint.claims) {
    if (role == Role::Deletes && item < size_of(dis_gft_conn) && has_window(item)) windowed.taken.push_back(item);
  }
  for (const int fact : footprint.held) {
    if (has_window(fact)) windowed.taken.push_back(fact);
  }
  const std::vector<int>& effects = gop_conn[op].E;
  if (effects.empty()) return windowed;
  const int ef = least_conditional(effects);
  windowed.needed = std::ranges::any_of(dis_gef_conn[ef].PC, has_window);
  for (const TimedUse& use : timed_uses(ef)) {
    if (use.use != Use::Adds || contains(footprint.held, use.item) || !has_window(use.item)) continue;
    windowed.added.push_back({use.item, (use.when & kAtEnd) != 0});
  }
  return windowed;
}

// Worked out on first use, and kept while the windows stay as they are.
const WindowedFacts& windowed_facts_of(int op) {
  static std::vector<std::optional<WindowedFacts>> known;
  static int revision = -1;
  if (revision != windows_revision()) {
    known.assign(gop_conn.size(), std::nullopt);
    revision = windows_revision();
  }
  if (op >= size_of(known)) known.resize(gop_conn.size());
  if (!known[op]) known[op] = make_windowed_facts(op);
  return *known[op];
}

// When the steps placed so far last added each fact that literals govern, and which of them did;
// `kNotAdded` and nothing where a step took it away since.
class Supplies {
 public:
  void clear() {
    for (const int fact : touched_) {
      added_at_[fact] = kNotAdded;
      adders_[fact] = std::nullopt;
    }
    touched_.clear();
    added_at_.resize(dis_gft_conn.size(), kNotAdded);
    adders_.resize(dis_gft_conn.size());
  }

  void record(const PlanStep& step, int index) {
    if (dis_gtif.empty()) return;
    const WindowedFacts& windowed = windowed_facts_of(step.op);
    for (const int fact : windowed.taken) set(fact, kNotAdded, std::nullopt);
    for (const auto& add : windowed.added) set(add.fact, add.at_end ? step.end() : step.time, index);
  }

  std::span<const double> added_at() const { return added_at_; }
  std::optional<int> adder(int fact) const { return adders_[fact]; }

 private:
  void set(int fact, double time, std::optional<int> adder) {
    touched_.push_back(fact);
    added_at_[fact] = time;
    adders_[fact] = adder;
  }

  std::vector<double> added_at_;
  std::vector<std::optional<int>> adders_;
  std::vector<int> touched_;
};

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
    supplies_.clear();
  }

  // Places the `index`th step of the plan, or says why it cannot. `delay` is how much later the step
  // is expected to start once the gaps are put in.
  std::optional<Miss> place(PlanStep& step, int index, double delay, double earliest) {
    if (std::optional<Miss> miss = find_start(step, delay, earliest)) return miss;
    record(footprint_of(step.op), {step.time, on_grid(step.time + on_grid(step.duration))});
    supplies_.record(step, index);
    return std::nullopt;
  }

  // Gives the step the start at which `place` would put it, and leaves the table as it is.
  std::optional<Miss> find_start(PlanStep& step, double delay, double earliest) {
    const Footprint& footprint = footprint_of(step.op);
    const double length = on_grid(step.duration);
    collect_exclusions(footprint);
    for (double start = std::max(earliest, dependent_efs(footprint));;) {
      step.time = past_exclusions(start, length);
      const std::optional<double> in_window = start_in_windows(step, delay);
      if (!in_window) return miss_of(step, delay);
      if (*in_window == step.time) break;
      start = *in_window;
    }
    if (outlasts_a_holder(footprint, {step.time, on_grid(step.time + length)})) return Miss{};
    return std::nullopt;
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
  std::optional<double> start_in_windows(const PlanStep& step, double delay) const {
    const std::vector<int>& effects = gop_conn[step.op].E;
    if (dis_gtif.empty() || effects.empty()) return step.time;
    for (const double margin : {delay, 0.0}) {
      for (const int ef : {effects.front(), least_conditional(effects)}) {
        const auto start = first_start_in_windows(ef, step.duration, step.time, margin, supplies_.added_at());
        if (start) return start;
      }
    }
    return std::nullopt;
  }

  Miss miss_of(const PlanStep& step, double delay) const {
    const int ef = least_conditional(gop_conn[step.op].E);
    const auto closing = closing_before_use(ef, step.duration, step.time, delay, supplies_.added_at());
    if (!closing) {
      const std::optional<int> fact = fact_closed_before_use(ef, step.duration, step.time, delay, supplies_.added_at());
      if (fact && contains(saved_start_state.F, *fact)) return {.start_fact = fact};
      return {.literal_fact = fact};
    }
    return {supplies_.adder(closing->fact), *closing};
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
  Supplies supplies_;
};

// Delays each step a little more than the one before it, which opens a gap after every dependency.
void spread_starts(Plan& plan) {
  if (plan.empty()) return;
  double spread = kSeparation;
  while (plan.back().time > spread * kMaxStartOverSpread) spread *= 2;
  for (int i = 0; i < size_of(plan); ++i) plan[i].time = on_grid(plan[i].time + kSeparation + spread * i);
}

// The steps in the order of their starts, each judged by the adds of those before it.
bool all_inside_windows(const Plan& plan) {
  static Supplies supplies;
  supplies.clear();
  for (int i = 0; i < size_of(plan); ++i) {
    const std::vector<int>& effects = gop_conn[plan[i].op].E;
    if (effects.empty()) continue;
    const double start = plan[i].time;
    const int ef = least_conditional(effects);
    // Where the step needs no fact that literals govern, every start is inside its windows.
    if (windowed_facts_of(plan[i].op).needed &&
        first_start_in_windows(ef, plan[i].duration, start, kWindowMargin, supplies.added_at()) != start) {
      return false;
    }
    if (!gop_conn[plan[i].op].is_timed_literal()) supplies.record(plan[i], i);
  }
  return true;
}

// The goal is tested once every literal has happened. So the last step to add a goal that a
// literal takes away for good has to add it after that literal; this gives each step's earliest start.
// A goal that only the start gives is noted in `closed_start_facts`, and one that only literals
// give in `closed_literal_facts`.
std::vector<double> starts_after_closings(const Plan& plan, std::span<const int> goals) {
  std::vector<double> earliest(plan.size(), 0);
  for (const int goal : goals) {
    const std::optional<double> closing = final_closing(goal);
    if (!closing) continue;
    const auto adds_goal = [&](int ef) { return moments_of(ef, Use::Adds, goal) != 0; };
    int i = size_of(plan) - 1;
    for (; i >= 0; --i) {
      const std::vector<int>& effects = gop_conn[plan[i].op].E;
      const auto adder = std::ranges::find_if(effects, adds_goal);
      if (gop_conn[plan[i].op].is_timed_literal() || adder == effects.end()) continue;
      earliest[i] = first_start_adding_after(*adder, goal, plan[i].duration, *closing, earliest[i]);
      break;
    }
    if (i < 0) (contains(saved_start_state.F, goal) ? closed_start_facts : closed_literal_facts).push_back(goal);
  }
  return earliest;
}

// The hard `always` and `at-most-once` constraints that the search kept in every state it passed.
// Two steps that may change the same one run one after the other, in the search's order: side by
// side, the states between their starts and ends would be ones that the search never judged.
class InvariantOrder {
 public:
  void clear() { free_from_.assign(count_kept_invariants(), 0); }

  double earliest_start(int op) {
    changed_.clear();
    if (!free_from_.empty()) append_invariants_changed_by(op, changed_);
    double start = 0;
    for (const int record : changed_) start = std::max(start, free_from_[record]);
    return start;
  }

  // After `earliest_start` for the same step.
  void record(const PlanStep& step) {
    for (const int record : changed_) free_from_[record] = on_grid(step.time + on_grid(step.duration));
  }

 private:
  std::vector<double> free_from_;  // by record: the end of the last step that may change it
  std::vector<int> changed_;       // by the step being placed
};

// How much later than its place the last step of a plan of `size` steps is expected to start once
// the gaps are put in.
double delay_of_plan(int size) { return kSeparation * (size + 1); }

// Nothing when every step has its place; the times then hold for the order of the plan.
std::optional<Miss> place_steps(Timetable& timetable, Plan& plan, std::span<const double> earliest, double delay) {
  static InvariantOrder invariant_order;
  timetable.clear();
  invariant_order.clear();
  for (int i = 0; i < size_of(plan); ++i) {
    PlanStep& step = plan[i];
    // A literal happens at its own time, and the windows already say what that means for others.
    if (gop_conn[step.op].is_timed_literal()) {
      step.time = 0;
      continue;
    }
    const double start = std::max(earliest[i], invariant_order.earliest_start(step.op));
    if (const std::optional<Miss> miss = timetable.place(step, i, delay, start)) return miss;
    invariant_order.record(step);
  }
  return std::nullopt;
}

// Places every step, in rounds that each take one adder past one more literal, and so come to an
// end. False when some step has no place; a fact that the start gave and a literal took away before
// its use is then noted in `closed_start_facts`.
bool place_in_rounds(Timetable& timetable, Plan& plan, std::vector<double>& earliest, double delay) {
  while (const std::optional<Miss> miss = place_steps(timetable, plan, earliest, delay)) {
    if (miss->start_fact) closed_start_facts.push_back(*miss->start_fact);
    if (miss->literal_fact) closed_literal_facts.push_back(*miss->literal_fact);
    if (!miss->adder) return false;
    const int adder = *miss->adder;
    const std::vector<int>& effects = gop_conn[plan[adder].op].E;
    const double later = first_start_adding_after(least_conditional(effects), miss->closing.fact, plan[adder].duration,
                                                  miss->closing.time, earliest[adder]);
    if (later <= earliest[adder]) return false;
    earliest[adder] = later;
  }
  return true;
}

// Opens the gaps in a plan whose placed steps are in the order of their starts, and checks them
// against the windows once more.
bool spread_and_check(Plan& plan) {
  spread_starts(plan);
  return dis_gtif.empty() || all_inside_windows(plan);
}

// The search makes each path by adding one step to that of the node it expands, and so asks for
// the schedules of siblings in a row. This keeps the parent's steps placed, and places the new step
// alone where that gives the times that placing all of them would: where the new step finds its
// place. Where it misses, placing afresh moves earlier steps, and the path is scheduled afresh.
class PathScheduler {
 public:
  bool schedule(Plan& path) {
    // The new step alone would not wait for the steps that may change the same hard constraint.
    if (path.empty() || count_kept_invariants() > 0) return schedule_actions(path);
    if (!extends_parent(path)) remember_parent(path);
    if (!parent_placed_) return false;
    PlanStep step = path.back();
    if (gop_conn[step.op].is_timed_literal()) {
      step.time = 0;
    } else if (timetable_.find_start(step, delay_of_plan(size_of(path)), 0)) {
      return schedule_actions(path);
    }
    // A stable sort puts the new step after every step of the parent that starts with it.
    const auto later = std::ranges::upper_bound(sorted_parent_, step.time, {}, &PlanStep::time);
    path.assign(sorted_parent_.begin(), later);
    path.push_back(step);
    path.insert(path.end(), later, sorted_parent_.end());
    return spread_and_check(path);
  }

 private:
  bool extends_parent(const Plan& path) const {
    const auto same_step = [](const PlanStep& one, const PlanStep& other) {
      return one.op == other.op && one.duration == other.duration;
    };
    return revision_ == windows_revision() && path.size() == parent_.size() + 1 &&
           std::equal(parent_.begin(), parent_.end(), path.begin(), same_step);
  }

  // The parent's steps are placed as they are in the rounds for a path one step longer, whose
  // steps all expect that path's delay.
  void remember_parent(const Plan& path) {
    revision_ = windows_revision();
    parent_.assign(path.begin(), path.end() - 1);
    earliest_.assign(parent_.size(), 0);
    parent_placed_ = place_in_rounds(timetable_, parent_, earliest_, delay_of_plan(size_of(path)));
    sorted_parent_ = parent_;
    std::ranges::stable_sort(sorted_parent_, {}, &PlanStep::time);
  }

  Timetable timetable_;  // with the parent's steps placed
  Plan parent_;          // in the order of the path
  Plan sorted_parent_;   // in the order of their starts
  std::vector<double> earliest_;
  bool parent_placed_ = false;
  int revision_ = -1;
};

}  // namespace

bool schedule_actions(Plan& plan, std::span<const int> goals) {
  static Timetable timetable;
  closed_start_facts.clear();
  closed_literal_facts.clear();
  std::vector<double> earliest = starts_after_closings(plan, goals);
  if (!closed_start_facts.empty() || !closed_literal_facts.empty()) return false;
  if (!place_in_rounds(timetable, plan, earliest, delay_of_plan(size_of(plan)))) return false;
  std::ranges::stable_sort(plan, {}, &PlanStep::time);
  return spread_and_check(plan);
}

bool schedule_path(Plan& path) {
  static PathScheduler scheduler;
  return scheduler.schedule(path);
}

std::span<const int> start_facts_closed_before_use() { return closed_start_facts; }

std::span<const int> literal_facts_closed_before_use() { return closed_literal_facts; }

}  // namespace korvex
