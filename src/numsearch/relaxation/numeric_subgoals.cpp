/*
 * Carries numeric goals down the layers of the relaxed graph. Bounds are posted to layers, and
 * `open` merges those of one layer into a single bound per fluent. Chosen effects then settle or
 * lower these, and `pass_down` hands the remainder to the layer below. Layers must therefore be
 * opened from the top down, and every fluent that `open` returns passed down before the next call,
 * since `open` does not reset `bounds_`.
 */
#include "numsearch/relaxation/numeric_subgoals.h"

#include <algorithm>

#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {

NumericSubgoals::NumericSubgoals() {
  for (int fl = 0; fl < size_of(dis_gfl_conn); ++fl) bounds_.push_back({Comparator::None, fl, 0});
}

void NumericSubgoals::start(const FluentLayers& fluents, int top_layer) {
  fluents_ = &fluents;
  if (size_of(posted_) <= top_layer) posted_.resize(top_layer + 1);
  first_step_bounds_.clear();
}

void NumericSubgoals::post(int layer, const NumericCondition& bound) {
  // Layer 0 is the state itself, where no effect can help.
  if (layer > 0) posted_[layer].push_back(bound);
}

bool NumericSubgoals::post_earliest(const NumericCondition& bound, int end) {
  const int layer = fluents_->first_layer_meeting(bound, end);
  if (layer == end) return false;
  post(layer, bound);
  return true;
}

NumericCondition NumericSubgoals::full_value(int layer, int fl) const {
  const float value = fluents_->value(layer, fl);
  if (value == kUndefined) fail("\n\ntrying to enforce an undefined value.\n");
  return {Comparator::GreaterEqual, fl, value};
}

void NumericSubgoals::merge(const NumericCondition& bound) {
  NumericCondition& merged = bounds_[bound.fl];
  if (merged.comp == Comparator::None) bounded_.push_back(bound.fl);
  // The stricter bound wins: at least 4 replaces more than 3, and more than 3 replaces at least 3.
  if (merged.comp == Comparator::None || merged.c < bound.c ||
      (merged.c == bound.c && bound.comp == Comparator::Greater)) {
    merged = bound;
  }
}

std::span<const int> NumericSubgoals::open(int layer) {
  layer_ = layer;
  bounded_.clear();
  for (const NumericCondition& bound : posted_[layer]) {
    if (bound.fl < dis_gnum_real_fl_conn) {
      merge(bound);
    } else {
      // A bound on a sum is not divided among its parts; each must reach its full value at this
      // layer.
      for (const LinearTerm& part : dis_gfl_conn[bound.fl].lnf) merge(full_value(layer, part.fl));
    }
  }
  posted_[layer].clear();
  std::ranges::sort(bounded_);
  if (layer == 1) {
    // Taken before any effect has lowered them.
    for (const int fl : bounded_) first_step_bounds_.push_back(bounds_[fl]);
  }
  return bounded_;
}

bool NumericSubgoals::meets(int fl, float value) const {
  return bounds_[fl].comp != Comparator::None && dis_number_comparison_holds(bounds_[fl].comp, value, bounds_[fl].c);
}

void NumericSubgoals::benefit_from(const dis_EfConn& effect) {
  if (bounded_.empty()) return;
  const int below = layer_ - 1;
  const auto is_open = [&](const NumericUpdate& update) { return bounds_[update.fl].comp != Comparator::None; };
  const auto rely_on_source = [&](const NumericUpdate& update) {
    if (update.fl_ != kNoFluent) post(below, full_value(below, update.fl_));
  };
  for (const NumericUpdate& assign : effect.AS) {
    // An assignment helps only if it meets the entire bound by itself.
    if (!is_open(assign) || !meets(assign.fl, fluents_->amount(below, assign))) continue;
    settle(assign.fl);
    rely_on_source(assign);
  }
  for (const NumericUpdate& increase : effect.IN) {
    if (!is_open(increase) || !(fluents_->amount(below, increase) > 0)) continue;
    // A bound of at least 10 with an increase of 4 leaves at least 6 for the layer below.
    bounds_[increase.fl].c -= fluents_->amount(below, increase);
    rely_on_source(increase);
  }
}

void NumericSubgoals::pass_down(int fl) {
  const NumericCondition& bound = bounds_[fl];
  if (bound.comp == Comparator::None) return;
  // Subtracting all the amounts that the graph added can leave a rounding error above the value.
  post(layer_ - 1, is_met_below(fl) ? bound : full_value(layer_ - 1, fl));
  settle(fl);
}

}  // namespace korvex
