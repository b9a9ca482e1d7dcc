/*
 * Decides whether a state is redundant by comparing it with recorded states of the same facts.
 * `covers` reduces the state to a key and, unless only equal states are pruned, a profile;
 * `record_last` reuses both, so no other state may be tested in between. Once the room is used up,
 * new profiles are remembered only as part of a combined key.
 */
#include "numsearch/space/visited_states.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "numfront/connectivity.h"
#include "numsearch/search_tables.h"
#include "support/containers.h"

namespace korvex {
namespace {

constexpr float kEnough = std::numeric_limits<float>::max();
constexpr float kNoValue = std::numeric_limits<float>::lowest();

// Adding 0 turns -0 into 0.
Key value_key(int place, float value) {
  // The parts of a key are summed, so each carries its place; otherwise the values 1, 2 and 2, 1
  // would give the same key.
  return scrambled(Key(place + 1) << 32 | std::bit_cast<std::uint32_t>(value + 0.0F));
}

// Not a number when a part has no value.
float sum_in(const dis_State& state, std::span<const LinearTerm> parts) {
  float sum = 0;
  for (const LinearTerm& part : parts) {
    if (!state.f_D[part.fl]) return std::numeric_limits<float>::quiet_NaN();
    sum += state.f_V[part.fl] * part.c;
  }
  return sum;
}

}  // namespace

Key exact_key(const dis_State& state) {
  Key key = search_tables().key_of(state.F);
  for (int fl = 0; fl < dis_gnum_real_fl_conn; ++fl) {
    if (state.f_D[fl]) key += value_key(fl, state.f_V[fl]);
  }
  return key;
}

// One state dominates another exactly when its profile is nowhere lower.
void VisitedStates::take_profile(const dis_State& state) {
  const SearchTables& tables = search_tables();
  const bool counts_surpluses = pruning_ == Pruning::Dominated;
  profile_.resize(counts_surpluses ? tables.requirements.size() : tables.bounded);
  for (int place = 0; place < size_of(profile_); ++place) {
    const NumericCondition& enough = tables.requirements[place];
    const float value = sum_in(state, tables.required_sums[place]);
    // Say 5 or more is enough and the sum may fall. `Enough` maps 7 and 9 both to `kEnough`, so
    // each covers the other; `Dominated` keeps the numbers, so 9 covers 7 but not the reverse.
    const bool saturates = tables.saturates[place] && !(counts_surpluses && tables.falls[place]);
    const bool is_enough = saturates && dis_number_comparison_holds(enough.comp, value, enough.c);
    profile_[place] = std::isnan(value) ? kNoValue : is_enough ? kEnough : value;
  }
}

Key VisitedStates::key_with_profile() const {
  Key key = key_;
  for (int place = 0; place < size_of(profile_); ++place) key += value_key(place, profile_[place]);
  return key;
}

bool VisitedStates::covers(const dis_State& state) {
  if (pruning_ == Pruning::Equal) {
    key_ = exact_key(state);
  } else {
    key_ = search_tables().key_of(state.F);
    take_profile(state);
  }
  if (used_ > room_ && overflow_.find(key_with_profile())) return true;
  // Still asked when the room is full, since earlier profiles go on covering lesser states.
  const std::optional<int> set = sets_by_key_.find(key_);
  return set && (profile_.empty() || sets_.covers(*set, profile_));
}

void VisitedStates::record_last() {
  if (used_ > room_) {
    overflow_.find_or_insert(key_with_profile(), 0);
    return;
  }
  used_ += profile_.size() * sizeof(float);
  const int set = sets_by_key_.find_or_insert(key_, sets_.next_set());
  if (profile_.empty()) return;
  // Older sets have lower numbers than `next_set()`, so equality means that this one is new and
  // still lacks its root cell.
  if (set == sets_.next_set()) sets_.add_set();
  sets_.insert(set, profile_);
}

void VisitedStates::clear() {
  sets_by_key_.clear();
  sets_.clear();
  overflow_.clear();
  used_ = 0;
}

}  // namespace korvex
