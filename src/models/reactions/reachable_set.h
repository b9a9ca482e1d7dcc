// Relaxed reachability for the reaction model, which asks thousands of times what one more fact
// would bring within reach. The answer grows from that for the state, and is then taken back.
#pragma once

#include <vector>

#include "numfront/state.h"

namespace korvex::reactions {

// A bound on a fluent counts as reachable when it holds, or when some reachable effect can raise
// the fluent, as often as it takes.
class ReachableSet {
 public:
  explicit ReachableSet(const dis_State& state);

  bool has(int fact) const { return reached_[fact]; }

  // Adds a fact and what follows from it, until `take_back`.
  void suppose(int fact);
  void take_back();

 private:
  int item_of_fluent(int fluent) const;
  void reach(int item);
  void fire(int effect);
  void propagate();

  // Items are the facts, and after them "this fluent can grow".
  std::vector<char> reached_;
  std::vector<std::vector<int>> waiting_;  // by fluent: the effects with an unmet bound on it
  std::vector<std::vector<int>> sums_;     // by fluent: the artificial fluents that it is part of
  std::vector<int> missing_;               // by effect
  std::vector<int> new_items_;
  std::vector<int> lowered_;  // effects, once for each item that they were waiting for
};

}  // namespace korvex::reactions
