// Walks over the timed lists of an action in the durative view, for the mutual exclusions, the
// action graph and the estimates.
#pragma once

#include <array>
#include <initializer_list>
#include <span>
#include <vector>

#include "frontend/connectivity.h"
#include "support/containers.h"

namespace korvex {

enum class TimePoint { Start, OverAll, End };

inline constexpr std::array kTimePoints = {TimePoint::Start, TimePoint::OverAll, TimePoint::End};

inline const std::vector<int>& conditions_at(const EfConn& action, TimePoint point) {
  if (point == TimePoint::Start) return action.pcs_start;
  return point == TimePoint::OverAll ? action.special.pcs_overall : action.special.pcs_end;
}

using EntryLists = std::initializer_list<std::span<const int>>;

// Visits the facts of the lists and passes over their numeric entries.
template <class Visit>
void for_each_fact(EntryLists lists, Visit&& visit) {
  for (const std::span<const int> list : lists) {
    for (const int entry : list) {
      if (!is_numeric_entry(entry)) visit(entry);
    }
  }
}

template <class Visit>
void for_each_condition_fact(const EfConn& action, Visit&& visit) {
  for_each_fact({action.pcs_start, action.special.pcs_overall, action.special.pcs_end}, visit);
}

template <class Visit>
void for_each_added_fact(const EfConn& action, Visit&& visit) {
  for_each_fact({action.adds_end, action.special.adds_start}, visit);
}

template <class Visit>
void for_each_deleted_fact(const EfConn& action, Visit&& visit) {
  for_each_fact({action.dels_end, action.special.dels_start}, visit);
}

// Visits (entry, time point) for the conditions that others must provide: all but the over-all and
// at-end facts that the action adds at its own start. Comparisons are among them.
template <class Visit>
void for_each_open_condition(const EfConn& action, Visit&& visit) {
  for (const TimePoint point : kTimePoints) {
    for (const int entry : conditions_at(action, point)) {
      if (point == TimePoint::Start || !contains(action.special.adds_start, entry)) visit(entry, point);
    }
  }
}

}  // namespace korvex
