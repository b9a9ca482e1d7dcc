// The bounds that a relaxed plan under construction has to meet, layer by layer. The extraction
// opens one layer after another from the top down; the bounds of the open layer are merged into
// one for each fluent, which the selected effects then lower or settle.
#pragma once

#include <span>
#include <vector>

#include "numsearch/relaxation/fluent_layers.h"

namespace korvex {

class NumericSubgoals {
 public:
  NumericSubgoals();

  void start(const FluentLayers& fluents, int top_layer);

  // Posts a bound at a layer below the open one. Layer 0 needs no work, so it keeps none.
  void post(int layer, const NumericCondition& bound);

  // Posts a bound at the first layer that meets it. False when none before `end` does.
  bool post_earliest(const NumericCondition& bound, int end);

  // Returns the real fluents that have a bound at this layer, ascending. The bound of an artificial
  // fluent is met by bringing each of its parts to the value that it has here.
  std::span<const int> open(int layer);

  // The bound of a fluent at the open layer; its comparator is None once it is settled.
  const NumericCondition& bound_of(int fl) const { return bounds_[fl]; }

  // Whether the value that the assignment gives one layer down meets the fluent's bound.
  bool is_met_by(int fl, const FluentUpdate& assign) const { return meets(fl, fluents_->amount(layer_ - 1, assign)); }

  bool is_met_below(int fl) const { return fluents_->holds(layer_ - 1, bounds_[fl]); }

  // Credits the updates of an effect that is selected one layer down.
  void benefit_from(const dis_EfConn& effect);

  void settle(int fl) { bounds_[fl].comp = Comparator::None; }

  // Hands what is left of a bound to the layer below.
  void pass_down(int fl);

  // The bounds of layer 1 as they stood when it was opened.
  std::span<const NumericCondition> first_step_bounds() const { return first_step_bounds_; }

 private:
  bool meets(int fl, float value) const;
  void merge(const NumericCondition& bound);
  NumericCondition full_value(int layer, int fl) const;

  const FluentLayers* fluents_ = nullptr;
  int layer_ = 0;
  std::vector<std::vector<NumericCondition>> posted_;  // by layer; empty between extractions
  std::vector<NumericCondition> bounds_;               // by fluent
  std::vector<int> bounded_;
  std::vector<NumericCondition> first_step_bounds_;
};

}  // namespace korvex
