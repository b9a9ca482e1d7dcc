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

// The window of a fact, or null when no literal governs it.
const TimedFactWindow* window_of(int fact);

// Fills the table from the numeric side's literals.
void init_timed_initial();

// The first and the last time at which an effect of the numeric side can start.
Interval dis_find_ef_tif(int ef);

// The same for an effect of the first road.
Interval find_ef_tif(int ef);

// Call-setup tasks may have their windows compiled into a timeline: the last five operators, which
// run back to back and open and close one fact after another.
inline constexpr int kTimelineLength = 5;
inline bool dis_isw = false;

// Recognises such a timeline, turns it into windows and initial facts, and sets and returns
// `dis_isw`. The caller keeps the timeline's operators out of the search.
bool init_timed_wrapper();

}  // namespace korvex
