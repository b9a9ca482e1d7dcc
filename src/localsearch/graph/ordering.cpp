/*
 * Derives which end points of two mutex actions must keep their order, and records the result in
 * the `predecessors` of the later action. Each action is seen as a start and an end with the facts
 * it holds and deletes there. Conflicts between these points select an `Ordering`, which
 * `earliest_start_after` turns into a lower bound on the start time. The functions that look for
 * mutex levels read the level's action, so it must still be in place when they run.
 */
#include "localsearch/graph/ordering.h"

#include <algorithm>

#include "localsearch/graph/queries.h"

namespace korvex {
namespace {

// What an action does at its start or at its end. An over-all condition counts for the start of the
// later action and for the end of the earlier one.
struct EndPoint {
  std::array<std::span<const int>, 3> held;  // needed or added
  std::span<const int> deleted;
};

bool clashes_with_held(int fact, const EndPoint& point) {
  const ConstBitSpan mutex = FT_FT_mutex[fact];
  // Numeric entries are skipped because the mutex rows are indexed by fact.
  const auto excluded = [&](int entry) { return !is_numeric_entry(entry) && test_bit(mutex, entry); };
  return std::ranges::any_of(point.held, [&](auto list) { return std::ranges::any_of(list, excluded); });
}

bool deletes_held(const EndPoint& deleter, const EndPoint& holder) {
  return std::ranges::any_of(
      holder.held, [&](auto list) { return std::ranges::find_first_of(list, deleter.deleted) != list.end(); });
}

bool conflict(const EndPoint& first, const EndPoint& second) {
  // Deletion is tested both ways, as either point may destroy what the other holds. Mutex facts
  // are looked up from the side of `first` alone.
  if (deletes_held(first, second) || deletes_held(second, first)) return true;
  const auto clashes = [&](int entry) { return !is_numeric_entry(entry) && clashes_with_held(entry, second); };
  return std::ranges::any_of(first.held, [&](auto list) { return std::ranges::any_of(list, clashes); });
}

void add_constraint(const GraphLevel& earlier, GraphLevel& later) {
  const Ordering kind = Brel.temporal_setting != TemporalSetting::Nowhere && Brel.durative
                            ? constraint_type(earlier.action.position, later.action.position)
                            : Ordering::StartAfterEnd;
  // Two actions can be mutex and still get `None` here. They then leave no entry and may overlap.
  if (kind != Ordering::None) later.action.predecessors.push_back({&earlier, kind});
}

template <class Visit>
void for_each_mutex_level_above(const GraphLevel& level, Visit&& visit) {
  for (int above = level.level + 1; above < Brel.curr_plan_length; ++above) {
    if (check_mutex_action(level.action.position, above)) visit(*vectlevel[above]);
  }
}

}  // namespace

Ordering constraint_type(int earlier, int later) {
  if (interfere_numerically(earlier, later)) return Ordering::StartAfterEnd;
  const EfConn& a = gef_conn[earlier];
  const EfConn& b = gef_conn[later];
  const EndPoint a_start = {{a.pcs_start, a.special.adds_start}, a.special.dels_start};
  const EndPoint a_end = {{a.special.pcs_end, a.adds_end, a.special.pcs_overall}, a.dels_end};
  const EndPoint b_start = {{b.pcs_start, b.special.pcs_overall, b.special.adds_start}, b.special.dels_start};
  const EndPoint b_end = {{b.special.pcs_end, b.adds_end}, b.dels_end};

  // Tested from the strongest constraint to the weakest. A start after the earlier end implies the
  // rest, and an end after the earlier end or a start after the earlier start already implies an
  // end after the earlier start. So that last case is looked at when nothing else conflicts.
  if (conflict(a_end, b_start)) return Ordering::StartAfterEnd;
  const bool starts_conflict = conflict(a_start, b_start);
  if (conflict(a_end, b_end)) return starts_conflict ? Ordering::BothEnds : Ordering::EndAfterEnd;
  if (starts_conflict) return Ordering::StartAfterStart;
  return conflict(a_start, b_end) ? Ordering::EndAfterStart : Ordering::None;
}

double earliest_start_after(const GraphActionNode& earlier, Ordering kind, double duration) {
  switch (kind) {
    case Ordering::StartAfterEnd: return earlier.end();
    // With an earlier action from 2 to 7, a later one of duration 3 may start at max(2, 7 - 3) =
    // 4, and one of duration 10 at max(2, -3) = 2. The kinds that subtract the duration without
    // this maximum can give a negative bound, which the caller must cut off at 0.
    case Ordering::BothEnds: return std::max(earlier.start, earlier.end() - duration);
    case Ordering::EndAfterEnd: return earlier.end() - duration;
    case Ordering::StartAfterStart: return earlier.start;
    case Ordering::EndAfterStart: return earlier.start - duration;
    case Ordering::None: break;
  }
  return 0;
}

void find_predecessors(GraphLevel& level) {
  level.action.predecessors.clear();
  for (int below = 0; below < level.level; ++below) {
    if (check_mutex_action(level.action.position, below)) add_constraint(*vectlevel[below], level);
  }
}

void temporal_constraints(GraphLevel& level) {
  find_predecessors(level);
  for_each_mutex_level_above(level, [&](GraphLevel& above) { add_constraint(level, above); });
}

void remove_temporal_constraints(const GraphLevel& level) {
  for_each_mutex_level_above(level, [&](GraphLevel& above) {
    // Entries are matched by the address of the level, so this does not depend on the kind of
    // constraint.
    std::erase_if(above.action.predecessors, [&](const Predecessor& entry) { return entry.level == &level; });
  });
}

void queue_successors(const GraphLevel& level) {
  // Marks the mutex actions above without asking for the kind of constraint, so some may turn out
  // not to move. The flag stays set until the action is timed again.
  for_each_mutex_level_above(level, [](GraphLevel& above) { above.action.queued = true; });
}

}  // namespace korvex
