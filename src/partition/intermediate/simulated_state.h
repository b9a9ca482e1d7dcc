// A state that a list of actions is played on, in the flattened view. A delete beats an add.
#pragma once

#include <algorithm>
#include <vector>

#include "frontend/connectivity.h"
#include "frontend/state.h"
#include "support/containers.h"

namespace korvex {

// Keeps the facts twice, as the list in the state and as bits for quick tests. Both must change
// together.
class SimulatedState {
 public:
  explicit SimulatedState(const State& start) : state_(start), holds_(make_bit_row(size_of(gft_conn))) {
    for (const int fact : start.F) set_bit(holds_, fact);
  }

  const State& state() const { return state_; }
  bool holds(int fact) const { return test_bit(holds_, fact); }

  bool allows(int action) const {
    return std::ranges::all_of(gef_conn[action].pcs_start, [&](int fact) { return holds(fact); });
  }

  // Leaves the state untouched and does not ask whether `first` itself applies. A fact that
  // `first` both adds and deletes counts as gone, just as after `apply`.
  bool allows_after(int first, int action) const {
    return std::ranges::all_of(gef_conn[action].pcs_start, [&](int fact) {
      return (holds(fact) || contains(gef_conn[first].adds_end, fact)) && !contains(gef_conn[first].dels_end, fact);
    });
  }

  void apply(int action) {
    for (const int fact : gef_conn[action].adds_end) {
      // Testing before the bit is set keeps the list free of a second copy.
      if (!holds(fact)) state_.F.push_back(fact);
      set_bit(holds_, fact);
    }
    for (const int fact : gef_conn[action].dels_end) clear_bit(holds_, fact);
    // Reads the bits, so it must come after the deletes have cleared theirs.
    std::erase_if(state_.F, [&](int fact) { return !holds(fact); });
  }

 private:
  State state_;
  BitRow holds_;
};

}  // namespace korvex
