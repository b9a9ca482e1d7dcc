// What the schedulers share: the time grid, and a record of until when each fact or fluent is in
// use. With it a new step finds its earliest start without looking at the steps before it, which
// matters because the relaxed-plan heuristic schedules the path of every node that it evaluates.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace korvex {

// The first time from `time` on that a plan file can show as a start. Starts are written with three
// decimals and durations with four; only between times on this grid does a gap survive the writing.
inline double on_grid(double time) { return std::ceil(std::round(time * 10000) / 10) / 1000; }

// Two uses of one item keep their order exactly when their roles differ.
enum class Role { Needs, Adds, Deletes };

class UseTimes {
 public:
  static constexpr double kNever = -std::numeric_limits<double>::infinity();

  // Forgets all uses, at a cost that depends on their number alone.
  void reset(int items) {
    for (const int item : used_) until_[item] = kUnused;
    used_.clear();
    until_.resize(items, kUnused);
  }

  void record(int item, Role role, double until) {
    if (until_[item] == kUnused) used_.push_back(item);
    double& latest = until_[item][static_cast<int>(role)];
    latest = std::max(latest, until);
  }

  // When the last use in another role is over.
  double free_from(int item, Role role) const {
    const int own = static_cast<int>(role);
    return std::max(until_[item][(own + 1) % kRoles], until_[item][(own + 2) % kRoles]);
  }

 private:
  static constexpr int kRoles = 3;
  using ByRole = std::array<double, kRoles>;
  static constexpr ByRole kUnused = {kNever, kNever, kNever};

  std::vector<ByRole> until_;
  std::vector<int> used_;
};

}  // namespace korvex
