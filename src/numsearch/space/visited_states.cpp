#include "numsearch/space/visited_states.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "numfront/connectivity.h"
#include "numsearch/search_tables.h"
#include "numsearch/successor.h"

namespace korvex {
namespace {

constexpr float kEnough = std::numeric_limits<float>::max();
constexpr float kNoValue = std::numeric_limits<float>::lowest();

}  // namespace

Key exact_key(const dis_State& state) {
  Key key = search_tables().key_of(state.F);
  for (int fl = 0; fl < dis_gnum_real_fl_conn; ++fl) {
    if (!state.f_D[fl]) continue;
    const float value = state.f_V[fl] + 0.0F;  // turns -0 into 0
    key += scrambled(Key(fl + 1) << 32 | std::bit_cast<std::uint32_t>(value));
  }
  return key;
}

// One state dominates another exactly when its profile is nowhere lower.
void VisitedStates::take_profile(const dis_State& state) {
  profile_.clear();
  for (const NumericCondition& enough : search_tables().requirements) {
    float value = 0;
    if (!dis_determine_source_val(state, enough.fl, value) || std::isnan(value)) {
      value = kNoValue;
    } else if (dis_number_comparison_holds(enough.comp, value, enough.c)) {
      value = kEnough;
    }
    profile_.push_back(value);
  }
}

bool VisitedStates::covers(const dis_State& state) {
  if (pruning_ == Pruning::Equal) {
    key_ = exact_key(state);
  } else {
    key_ = search_tables().key_of(state.F);
    take_profile(state);
  }
  const std::optional<int> set = sets_by_key_.find(key_);
  return set && (profile_.empty() || sets_.covers(*set, profile_));
}

void VisitedStates::record_last() {
  const int set = sets_by_key_.find_or_insert(key_, sets_.next_set());
  if (profile_.empty()) return;
  if (set == sets_.next_set()) sets_.add_set();
  sets_.insert(set, profile_);
}

void VisitedStates::clear() {
  sets_by_key_.clear();
  sets_.clear();
}

}  // namespace korvex
