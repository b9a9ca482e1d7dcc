// The wiring of the relaxed planning graph, in the form that its inner loops read.
//
// A trigger counts the conditions that an effect still misses, and fires when none is left. The
// whole network has one trigger for each effect and serves any goal. A focused network serves one
// set of goals, gives the same relaxed plans, and is often several times smaller: it leaves out the
// effects, facts and fluents that those goals do not depend on, and where the order of firing cannot
// matter, effects with equal preconditions share a trigger and common preconditions become joins.
#pragma once

#include <span>
#include <vector>

#include "numfront/connectivity.h"
#include "numsearch/flat_lists.h"

namespace korvex {

// A numeric precondition: the least value that meets it, and the trigger that waits for that.
struct Threshold {
  float value = 0;
  int trigger = 0;
};

struct Network {
  // Stands for every effect that is left out, and never fires.
  static constexpr int kIdleTrigger = 0;

  std::vector<int> trigger_of;  // by effect
  FlatLists<int> needers;       // by fact, then by join: the triggers that wait for it, ascending

  std::vector<int> join_sizes;
  FlatLists<int> joins_of;  // by fact

  // By trigger.
  std::vector<int> effect_of;  // the first, if it has several
  std::vector<int> num_conditions;
  FlatLists<int> adds;
  FlatLists<NumericUpdate> increases;  // without those that can only lower a value
  FlatLists<NumericUpdate> assigns;

  std::vector<int> unconditional;  // triggers

  // The fluents that are followed, ascending, so with the real ones first.
  std::vector<int> fluents;
  FlatLists<Threshold> thresholds;  // by place in `fluents`, lowest first

  int num_triggers() const { return static_cast<int>(effect_of.size()); }
};

// The effects of the operators from `num_ops` on are left out.
Network whole_network(int num_ops);

// Times are propagated in the order of firing, so a network for a timed graph shares no triggers.
Network focused_network(const Network& whole, std::span<const int> facts, std::span<const NumericCondition> bounds,
                        bool timed);

}  // namespace korvex
