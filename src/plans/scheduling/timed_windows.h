// When the facts that timed initial literals govern are true, and so when a step that needs them
// may start. One builder fills the table before the search; the schedulers and the relaxed
// planning graph query it.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "numsearch/hooks.h"

namespace korvex {

// A fact and the intervals in which it holds, in ascending order.
struct TimedFactWindow {
  int fact = 0;
  std::vector<Interval> intervals = {};
  // The times of the literals that take the fact away, also where it is false already: each such
  // literal takes away what a step added before it.
  std::vector<double> closings = {};
  // A step can add the fact after its last closing, and it then holds for good: the closings are
  // then no deadline for those who need it.
  bool outlived_by_adds = false;
};

inline std::vector<TimedFactWindow> dis_gtif;

// Appends to `dis_gtif`; a window given without closings closes where its intervals end. Ends the
// run when the table is full.
void add_window(TimedFactWindow window);

// Whether literals govern the fact: only then do the windows read when a step added it.
bool has_window(int fact);

// Changes whenever the table does, for those who keep what they worked out from it.
int windows_revision();

// The time of the literal that a timed-literal operator stands for.
double literal_time(int op);

// Fills the table from the literals' effects; on the first road, once its graph has been converted.
void init_timed_initial();

// The first and the last time at which an effect of the numeric side can start, as far as the
// facts that no step adds say: a step may add any other fact after the literals that take it away.
// A literal's own effect starts at its time where a step could also give what it gives.
Interval dis_find_ef_tif(int ef);

// When a step of the plan last added each fact, by fact; `kNotAdded` for one that no step adds.
inline constexpr double kNotAdded = -kEndOfTime;

// The first start from `from` on at which the windows of a numeric-side effect that lasts `duration`
// are all open, and would still be after a delay of `margin`. Where no window of a fact fits, the
// fact also holds from the time in `added_at` until a literal takes it away.
std::optional<double> first_start_in_windows(int ef, double duration, double from, double margin,
                                             std::span<const double> added_at = {});

// A literal that takes a fact away at `time`.
struct Closing {
  int fact = 0;
  double time = 0;
};

// Where `first_start_in_windows` finds no start because a fact in `added_at` is added before a literal
// takes it away again, and the effect would need it after that literal: the last such literal.
std::optional<Closing> closing_before_use(int ef, double duration, double from, double margin,
                                          std::span<const double> added_at);

// Where `first_start_in_windows` finds no start because the literals have taken a fact away, or
// closed its every window, before the effect could use it, and no step in `added_at` adds it: that
// fact, if a plan can do without those literals. So it is where the start holds it, or where a step
// could add it in their place.
std::optional<int> fact_closed_before_use(int ef, double duration, double from, double margin,
                                          std::span<const double> added_at);

// The time of the literal that takes the fact away for good, if one does. The goal needs such a
// fact to be added again after it.
std::optional<double> final_closing(int fact);

// The first start from `from` on at which a numeric-side effect that lasts `duration` adds `fact`
// after `time`.
double first_start_adding_after(int ef, int fact, double duration, double time, double from);

// What `dis_find_ef_tif` is for the numeric side, for an effect of the first road.
Interval find_ef_tif(int ef);

// Call-setup tasks may have their windows compiled into a timeline: the last five operators, which
// run back to back and open and close one fact after another.
inline constexpr int kTimelineLength = 5;

// Recognises such a timeline, turns it into windows and initial facts, and says whether
// there is one. The caller keeps the timeline's operators out of the search.
bool init_timed_wrapper();

}  // namespace korvex
