// The states that a search need not look at again. A state dominates another with the same facts
// when it has, of every fluent that is ever tested, as much; or enough for any test, where that
// counts as much (see `Pruning`). A fluent read from above as well is tested through its twin too,
// so there only the same value dominates.
#pragma once

#include <cstddef>
#include <vector>

#include "numfront/state.h"
#include "numsearch/key_table.h"
#include "numsearch/space/profile_sets.h"

namespace korvex {

// Equal for states with the same facts, in any order, and exactly the same values.
Key exact_key(const dis_State& state);

class VisitedStates {
 public:
  enum class Pruning {
    // Enough for every test is as good as more, also of a sum that a step may lower. Fast, but it
    // loses the plans that keep a surplus for later falls, as a recharge before a long drive does.
    Enough,
    // Only of a sum that no step lowers is enough as good as more; a fluent that feeds the updates
    // of tested ones counts by its value.
    Dominated,
    Equal,
  };

  // Beyond `room` bytes of values, further states are remembered by a key only. Such a state makes
  // its repeats redundant, but no lesser state.
  static constexpr std::size_t kDefaultRoom = std::size_t{512} << 20;
  explicit VisitedStates(Pruning pruning, std::size_t room = kDefaultRoom) : pruning_(pruning), room_(room) {}

  // Whether a recorded state makes this one redundant.
  bool covers(const dis_State& state);

  // Records the state that `covers` has just found to be new.
  void record_last();

  void clear();

 private:
  void take_profile(const dis_State& state);
  Key key_with_profile() const;

  const Pruning pruning_;
  const std::size_t room_;
  std::size_t used_ = 0;
  KeyTable overflow_;
  KeyTable sets_by_key_;
  ProfileSets sets_;

  // Of the last state tested.
  Key key_ = 0;
  std::vector<float> profile_;
};

}  // namespace korvex
