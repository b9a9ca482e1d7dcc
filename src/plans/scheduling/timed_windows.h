// When the facts that timed initial literals govern are true, and so when a step that needs them
// may start. One builder fills the table before the search; the schedulers and the relaxed
// planning graph query it.
#pragma once

#include <optional>
#include <vector>

#include "numsearch/hooks.h"

namespace korvex {

// A fact and the intervals in which it holds, in ascending order.
struct TimedFactWindow {
  int fact = 0;
  std::vector<Interval> intervals;
};

inline std::vector<TimedFactWindow> dis_gtif;

// Appends to `dis_gtif`. Ends the run when the table is full.
void add_window(TimedFactWindow window);

// The time of the literal that a timed-literal operator stands for.
double literal_time(int op);

// Fills the table from the literals' effects; on the first road, once its graph has been converted.
void init_timed_initial();

// The first and the last time at which an effect of the numeric side can start.
Interval dis_find_ef_tif(int ef);

// The first start from `from` on at which the windows of a numeric-side effect that lasts `duration`
// are all open, and would still be after a delay of `margin`.
std::optional<double> first_start_in_windows(int ef, double duration, double from, double margin);

// The time of the literal that takes the fact away for good, if one does. The goal needs such a
// fact to be added again after it.
std::optional<double> final_closing(int fact);

// The first start from `from` on at which a numeric-side effect that lasts `duration` adds `fact`
// after its final closing.
double first_start_adding_after_closing(int ef, int fact, double duration, double from);

// What `dis_find_ef_tif` is for the numeric side, for an effect of the first road.
Interval find_ef_tif(int ef);

// Call-setup tasks may have their windows compiled into a timeline: the last five operators, which
// run back to back and open and close one fact after another.
inline constexpr int kTimelineLength = 5;

// Recognises such a timeline, turns it into windows and initial facts, and says whether
// there is one. The caller keeps the timeline's operators out of the search.
bool init_timed_wrapper();

}  // namespace korvex
