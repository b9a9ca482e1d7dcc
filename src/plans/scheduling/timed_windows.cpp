#include "plans/scheduling/timed_windows.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <ranges>
#include <span>

#include "frontend/connectivity.h"
#include "numfront/effect_timing.h"
#include "numsearch/heuristic.h"
#include "pddl/parse_tree.h"
#include "plans/plan_check.h"
#include "plans/scheduling/dependencies.h"
#include "plans/scheduling/use_times.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

constexpr int kMaxWindows = 600;
constexpr int kNoWindow = -1;
constexpr int kNoFact = -1;

std::vector<int> window_by_fact;  // places in `dis_gtif`; ends with the last fact that has one
int revision = 0;

const TimedFactWindow* window_of(int fact) {
  const bool has_window = fact >= 0 && fact < size_of(window_by_fact) && window_by_fact[fact] != kNoWindow;
  return has_window ? &dis_gtif[window_by_fact[fact]] : nullptr;
}

void clear_windows() {
  dis_gtif.clear();
  window_by_fact.clear();
  ++revision;
}

// The starts at which a step finds a fact true at the moments when it needs it.
Interval allowed_starts(Interval holds, Moments needed, double duration) {
  if (needed == kAtEnd) holds.start -= duration;
  if (needed != kAtStart && holds.end < kEndOfTime) holds.end -= duration;
  return holds;
}

// Narrows `starts` to what lies between the first opening and the last closing of a fact's window.
void narrow(Interval& starts, int fact, Moments needed, double duration) {
  const TimedFactWindow* window = window_of(fact);
  if (!window) return;
  if (window->intervals.empty()) {
    starts.end = -kEndOfTime;
    return;
  }
  const Interval whole = {window->intervals.front().start, window->intervals.back().end};
  const Interval allowed = allowed_starts(whole, needed, duration);
  starts = {std::max(starts.start, allowed.start), std::min(starts.end, allowed.end)};
}

struct Switch {
  double time = 0;
  bool on = false;
};

// The first start from `from` on, in one of the intervals, at which a step finds the fact true at
// the moments when it needs it, and would still after a delay of `margin`.
std::optional<double> first_start_within(std::span<const Interval> intervals, Moments needed, double duration,
                                         double from, double margin) {
  for (const Interval holds : intervals) {
    const Interval allowed = allowed_starts(holds, needed, duration);
    const double candidate = std::max(from, on_grid(allowed.start));
    if (candidate + margin <= allowed.end) return candidate;
  }
  return std::nullopt;
}

// A fact that a step adds at `added` holds from then until the first literal after that takes it away.
Interval held_after_adding(const TimedFactWindow& window, double added) {
  const auto closing = std::ranges::lower_bound(window.closings, added);
  return {added, closing == window.closings.end() ? kEndOfTime : *closing};
}

struct WindowSearch {
  std::optional<double> start = std::nullopt;
  int blocked = kNoFact;  // the fact that a step adds, but too early for this start
  double blocked_from = 0;
  int closed = kNoFact;  // the fact that no step adds, whose windows are all closed by then
};

// The earliest start at which each fact holds, in a window of its literals or after a step added it.
WindowSearch search_windows(int ef, double duration, double from, double margin, std::span<const double> added_at) {
  // Waiting for one fact's window may carry the start past that of another.
  for (bool moved = true; moved;) {
    moved = false;
    for (const int fact : dis_gef_conn[ef].PC) {
      const TimedFactWindow* window = window_of(fact);
      if (!window) continue;
      const Moments needed = moments_of(ef, Use::Needs, fact);
      const bool added = fact < size_of(added_at) && added_at[fact] != kNotAdded;
      std::optional<double> start = first_start_within(window->intervals, needed, duration, from, margin);
      if (added) {
        // A step's add may give the fact before a literal opens it, and so allow an earlier start.
        const Interval held = held_after_adding(*window, added_at[fact]);
        const std::optional<double> by_add = first_start_within({&held, 1}, needed, duration, from, margin);
        if (!start && !by_add) return {.start = std::nullopt, .blocked = fact, .blocked_from = from};
        if (!start || (by_add && *by_add < *start)) start = by_add;
      }
      if (!start) return {.closed = fact};
      moved = moved || *start > from;
      from = *start;
    }
  }
  return {.start = from};
}

// Read off the literals' effects, these cover the negated twins as well.
std::map<int, std::vector<Switch>> switches_by_fact() {
  std::map<int, std::vector<Switch>> switches;
  for (const dis_EfConn& effect : dis_gef_conn) {
    if (!gop_conn[effect.op].is_timed_literal()) continue;
    for (const int fact : effect.A) switches[fact].push_back({literal_time(effect.op), true});
    for (const int fact : effect.D) switches[fact].push_back({literal_time(effect.op), false});
  }
  return switches;
}

// From switches in time order.
std::vector<Interval> intervals_between(std::span<const Switch> switches, bool holds_initially) {
  // A literal that turns a fact off is a deadline, also where it takes an action to turn it on.
  bool holds = holds_initially || !switches.front().on;
  std::vector<Interval> intervals(holds ? 1 : 0);
  for (const auto [time, on] : switches) {
    if (on && !holds) intervals.push_back({.start = time});
    if (!on && holds) intervals.back().end = time;
    holds = on;
  }
  return intervals;
}

std::vector<double> closings_among(std::span<const Switch> switches) {
  std::vector<double> closings;
  for (const auto [time, on] : switches) {
    if (!on) closings.push_back(time);
  }
  return closings;
}

bool some_step_adds(int fact) {
  return std::ranges::any_of(dis_gft_conn[fact].A,
                             [](int ef) { return !gop_conn[dis_gef_conn[ef].op].is_timed_literal(); });
}

// The operators of a call-setup domain itself have shorter names, those of timed literals longer.
bool has_timeline_name(const OpConn& op) { return op.name.size() >= 11 && op.name.size() <= 19; }

// The timeline's operators, counted from the last: one opens it, and then a gap and a window alternate.
int timeline_operator(int place) { return size_of(gop_conn) - 1 - place; }

bool has_timeline() {
  if (std::ranges::count_if(gop_conn, has_timeline_name) != kTimelineLength) return false;
  for (int place = 0; place < kTimelineLength; ++place) {
    const int op = timeline_operator(place);
    const int adds_read = place == 0 ? 1 : place % 2 == 1 ? 2 : 0;
    if (!has_timeline_name(gop_conn[op]) || ef_arity(op) > 0 || size_of(first_effect(op).A) < adds_read) return false;
  }
  return true;
}

}  // namespace

void add_window(TimedFactWindow window) {
  if (size_of(dis_gtif) == kMaxWindows) fail("exit 116\n");
  if (window.closings.empty()) {
    for (const Interval holds : window.intervals) {
      if (holds.end < kEndOfTime) window.closings.push_back(holds.end);
    }
  }
  if (window.fact >= size_of(window_by_fact)) window_by_fact.resize(window.fact + 1, kNoWindow);
  window_by_fact[window.fact] = size_of(dis_gtif);
  dis_gtif.push_back(std::move(window));
  ++revision;
  dis_records_changed();
}

bool has_window(int fact) { return window_of(fact) != nullptr; }

int windows_revision() { return revision; }

double literal_time(int op) {
  const std::string_view name = gop_conn[op].name;
  const std::string_view digits = name.substr(name.rfind('-') + 1);
  int number = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return gparsed.gtils[number - 1].time;
}

void init_timed_initial() {
  clear_windows();
  for (auto& [fact, switches] : switches_by_fact()) {
    std::ranges::stable_sort(switches, {}, &Switch::time);
    add_window({fact, intervals_between(switches, contains(saved_start_state.F, fact)), closings_among(switches),
                some_step_adds(fact)});
  }
}

bool init_timed_wrapper() {
  clear_windows();
  if (!has_timeline()) return false;

  push_unique(dis_ginitial_state.F, first_effect(timeline_operator(0)).A[0]);
  double clock = 0;
  for (int place = 1; place < kTimelineLength; place += 2) {
    const dis_EfConn& gap = first_effect(timeline_operator(place));
    const double opens = clock + gap.duration;
    clock = opens + first_effect(timeline_operator(place + 1)).duration;
    const int fact = std::ranges::max(std::views::reverse(gap.A), {}, ft_arity);  // the other is the chain's own flag
    push_unique(dis_ginitial_state.F, fact);
    add_window({fact, {{opens, clock}}, {clock}});
  }
  return true;
}

Interval dis_find_ef_tif(int ef) {
  const dis_EfConn& effect = dis_gef_conn[ef];
  // A literal happens at its own time, whenever the search takes it. The windows say that for the
  // facts that only literals give; for one that a step also adds, the step may be the earlier way.
  if (gop_conn[effect.op].is_timed_literal()) {
    const bool steps_add_one = std::ranges::any_of(effect.A, [](int fact) {
      const TimedFactWindow* window = window_of(fact);
      return window && window->outlived_by_adds;
    });
    return steps_add_one ? Interval{.start = literal_time(effect.op)} : Interval{};
  }
  Interval starts;
  for (const int fact : effect.PC) {
    const TimedFactWindow* window = window_of(fact);
    if (!window || window->outlived_by_adds) continue;
    narrow(starts, fact, moments_of(ef, Use::Needs, fact), assigned_duration(effect));
  }
  return starts;
}

std::optional<double> first_start_in_windows(int ef, double duration, double from, double margin,
                                             std::span<const double> added_at) {
  return search_windows(ef, duration, from, margin, added_at).start;
}

std::optional<Closing> closing_before_use(int ef, double duration, double from, double margin,
                                          std::span<const double> added_at) {
  const WindowSearch search = search_windows(ef, duration, from, margin, added_at);
  if (search.start || search.blocked == kNoFact) return std::nullopt;
  const Moments needed = moments_of(ef, Use::Needs, search.blocked);
  const double last_use = needed == kAtStart ? search.blocked_from : search.blocked_from + duration;
  const std::vector<double>& closings = window_of(search.blocked)->closings;
  const auto after_use = std::ranges::upper_bound(closings, last_use + margin);
  if (after_use == closings.begin()) return std::nullopt;
  const double closing = *std::prev(after_use);
  if (closing < added_at[search.blocked]) return std::nullopt;
  return Closing{search.blocked, closing};
}

std::optional<int> fact_closed_before_use(int ef, double duration, double from, double margin,
                                          std::span<const double> added_at) {
  const int fact = search_windows(ef, duration, from, margin, added_at).closed;
  if (fact == kNoFact) return std::nullopt;
  if (!contains(saved_start_state.F, fact) && !window_of(fact)->outlived_by_adds) return std::nullopt;
  return fact;
}

std::optional<double> final_closing(int fact) {
  const TimedFactWindow* window = window_of(fact);
  if (!window || window->intervals.empty() || window->intervals.back().end >= kEndOfTime) return std::nullopt;
  return window->closings.back();
}

double first_start_adding_after(int ef, int fact, double duration, double time, double from) {
  const double added_after = (moments_of(ef, Use::Adds, fact) & kAtEnd) != 0 ? duration : 0;
  return std::max(from, on_grid(time + kSeparation - added_after));
}

Interval find_ef_tif(int ef) {
  const EfConn& effect = gef_conn[ef];
  const double duration = dis_gef_conn[ef].duration;
  Interval starts;
  for (const int fact : effect.pcs_start) narrow(starts, fact, kAtStart, duration);
  for (const int fact : effect.special.pcs_overall) narrow(starts, fact, kOverAll, duration);
  for (const int fact : effect.special.pcs_end) narrow(starts, fact, kAtEnd, duration);
  return starts;
}

}  // namespace korvex
