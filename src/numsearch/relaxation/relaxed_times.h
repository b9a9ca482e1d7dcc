// The earliest time of each fact of the relaxed planning graph, for the searches that mind the
// makespan. Time starts with the schedule of the path to the evaluated state, and an effect that
// cannot start inside its window does not fire.
#pragma once

#include <span>
#include <vector>

#include "numsearch/hooks.h"
#include "numsearch/relaxation/network.h"

namespace korvex {

// Whether the relaxed graph propagates times.
bool in_temporal_mode();

class RelaxedTimes {
 public:
  explicit RelaxedTimes(const Network& network) : network_(network) {}

  // Asks for every trigger's window now, rather than whenever it fires.
  void remember_windows();

  // Schedules `dis_ops`. A fact of the state is there when the last step that adds it has ended.
  void start(std::span<const int> facts);

  // Starts a trigger as early as it can and times its adds. False when it misses its window.
  bool start_trigger(int trigger);

  float time_of(int fact) const { return fact_times_[fact]; }
  float path_end() const { return path_end_; }

 private:
  struct Slot {
    float earliest = 0;
    float latest = 0;
    float duration = 0;
  };

  Slot slot_of(int trigger) const;
  bool schedule_path();

  const Network& network_;
  const FlatLists<int>* preconditions_ = nullptr;
  std::vector<Slot> slots_;  // by trigger, when remembered
  std::vector<float> fact_times_;
  Plan path_;
  float path_end_ = 0;
};

}  // namespace korvex
