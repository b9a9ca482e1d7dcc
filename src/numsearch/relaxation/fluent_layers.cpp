/*
 * Keeps the highest reachable value of each fluent in one flat array, `width_` floats to a layer.
 * `start` fills the bottom row from a state. Then `release_triggers` counts off the thresholds
 * that the top row meets, and `add_layer` copies that row and raises the copy by what fired. Both
 * work on the row at `top_`, so their order matters.
 */
#include "numsearch/relaxation/fluent_layers.h"

#include <algorithm>
#include <ranges>

#include "support/containers.h"

namespace korvex {

FluentLayers::FluentLayers(const Network& network)
    : network_(network), width_(dis_gfl_conn.size()), values_(width_, kUndefined), unmet_(network.fluents.size()) {
  // The fluents ascend, so one cut parts the real from the artificial. Both spans point into the
  // network, which must outlive this object.
  const auto first_artificial = std::ranges::lower_bound(network.fluents, dis_gnum_real_fl_conn);
  real_ = {network.fluents.begin(), first_artificial};
  artificial_ = {first_artificial, network.fluents.end()};
  for (const int fl : artificial_) parts_.push_back(dis_gfl_conn[fl].lnf);
}

void FluentLayers::start(const dis_State& state) {
  top_ = 0;
  for (const int fl : real_) values_[fl] = state.f_D[fl] ? state.f_V[fl] : kUndefined;
  compute_sums();
  // Only the span is reset; `release_triggers` shortens it from the front and leaves the network's
  // list alone.
  for (int place = 0; place < size_of(unmet_); ++place) unmet_[place] = network_.thresholds[place];
  increases_.clear();
  assigns_.clear();
}

int* FluentLayers::release_triggers(int* missing, int* fired) {
  const float* const values = row(top_);
  for (int place = 0; place < size_of(unmet_); ++place) {
    const std::span<const Threshold> unmet = unmet_[place];
    const float value = values[network_.fluents[place]];
    int* const first = fired;
    std::size_t met = 0;
    // Thresholds are sorted, so the met ones form a prefix: with 2, 5 and 9 and a value of 6, two
    // are counted off now and 9 stays for a later layer.
    for (; met < unmet.size() && unmet[met].value <= value; ++met) {
      *fired = unmet[met].trigger;
      // The trigger is written first and kept only if its count has reached 0; otherwise the next
      // one overwrites it.
      fired += --missing[unmet[met].trigger] == 0;
    }
    unmet_[place] = unmet.subspan(met);
    // The effects that one fluent completes fire in the order of their numbers.
    if (fired - first > 1 && !std::is_sorted(first, fired)) std::sort(first, fired);
  }
  return fired;
}

void FluentLayers::add_layer(std::span<const int> fired) {
  ++top_;
  // Resizing may move the array, so pointers from `row` must be taken after it.
  if (values_.size() < width_ * (top_ + 1)) values_.resize(width_ * (top_ + 1));
  std::copy_n(row(top_ - 1), width_, row(top_));

  if (network_.increases.has_items()) apply_increases(fired);
  if (network_.assigns.has_items()) apply_assigns(fired);
  // Increases add to the copied value, then assignments take the maximum: 3 with an increase of 2
  // and an assignment of 4 gives 5. Sums come last because they read the finished values.
  compute_sums();
}

// The new increases come first; rounding makes the order part of the result.
void FluentLayers::apply_increases(std::span<const int> fired) {
  const std::size_t num_older = increases_.size();
  for (const int trigger : fired) {
    for (const NumericUpdate& increase : network_.increases[trigger]) increases_.push_back(increase);
  }
  raise(std::span(increases_).subspan(num_older));
  // An increase applies again at each later layer, so a gain of 2 takes 0 to 2, 4 and 6.
  raise(std::span(increases_).first(num_older));
}

void FluentLayers::raise(std::span<const NumericUpdate> increases) {
  const float* const below = row(top_ - 1);
  float* const values = row(top_);
  for (const NumericUpdate& increase : increases) {
    // Sources are read from the layer below, so no increase sees another of the same layer. An
    // undefined source gives no positive gain.
    const float gain = increase.fl_ == kNoFluent ? increase.c : below[increase.fl_] + increase.c;
    if (gain > 0) values[increase.fl] += gain;
  }
}

// A constant has done all it can once it is assigned, so only the other assignments are kept.
void FluentLayers::apply_assigns(std::span<const int> fired) {
  float* const values = row(top_);
  for (const int trigger : fired) {
    for (const NumericUpdate& assign : network_.assigns[trigger]) {
      // Its source may still rise, so it is tried again at every later layer.
      if (assign.fl_ != kNoFluent) {
        assigns_.push_back(assign);
      } else if (assign.c > values[assign.fl]) {
        values[assign.fl] = assign.c;
      }
    }
  }
  for (const NumericUpdate& assign : assigns_) {
    values[assign.fl] = std::max(values[assign.fl], amount(top_ - 1, assign));
  }
}

void FluentLayers::compute_sums() {
  float* const values = row(top_);
  for (int place = 0; place < size_of(artificial_); ++place) {
    float sum = 0;
    for (const LinearTerm& part : parts_[place]) sum += values[part.fl] * part.c;
    values[artificial_[place]] = sum;
  }
}

bool FluentLayers::progressing() const {
  return std::ranges::any_of(network_.fluents, [&](int fl) {
    const float before = value(top_ - 1, fl);
    // Needs a layer below the top. A rise counts only if the old value was undefined or still
    // short of a requirement: with one of at least 5, going from 3 to 4 counts.
    if (!(value(top_, fl) > before)) return false;
    const dis_FlConn& fluent = dis_gfl_conn[fl];
    return before == kUndefined || !dis_number_comparison_holds(fluent.req_comp, before, fluent.req_c) ||
           (fluent.need_set && before <= fluent.need_c);
  });
}

int FluentLayers::first_layer_meeting(const NumericCondition& bound, int end) const {
  if (holds(0, bound)) return 0;
  const auto layers = std::views::iota(0, end);
  // Values never fall, so a bound once met stays met and a binary search finds the first layer.
  const auto first = std::ranges::partition_point(layers, [&](int layer) { return !holds(layer, bound); });
  return static_cast<int>(first - layers.begin());
}

}  // namespace korvex
