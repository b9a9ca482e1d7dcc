// The first layer of the relaxed graph without the graph, for tasks with neither fluents nor times.
// The graph touches every trigger that needs a fact of the state. Here each trigger is looked at only
// when its least common precondition holds, which in large tasks leaves a small share of them.
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "numsearch/relaxation/network.h"

namespace korvex {

class FirstLayer {
 public:
  // Takes a whole network.
  explicit FirstLayer(const Network& network);

  // As `RelaxedGraph::first_triggers`, in the same order. Valid until the next call.
  std::span<const int> triggers_in(std::span<const int> facts);

 private:
  bool all_hold(std::span<const int> facts) const;
  void collect_triggers(std::span<const int> facts);

  const Network& network_;
  FlatLists<int> watchers_;                  // by fact: the triggers whose least common precondition it is
  std::vector<int> places_;                  // by fact: its place in the state, from 1; 0 between calls
  std::vector<std::pair<int, int>> firing_;  // the place of the last precondition, and the trigger
  std::vector<int> triggers_;
};

}  // namespace korvex
