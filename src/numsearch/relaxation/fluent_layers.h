// The numeric half of the relaxed planning graph: the highest value that each fluent can have at
// each layer. Values never fall, and a fluent without a value lies below every number, so that
// sums and comparisons need no case for it.
#pragma once

#include <limits>
#include <span>
#include <vector>

#include "numsearch/relaxation/network.h"

namespace korvex {

inline constexpr float kUndefined = -std::numeric_limits<float>::infinity();

class FluentLayers {
 public:
  explicit FluentLayers(const Network& network);

  // Makes layer 0 from a state.
  void start(const dis_State& state);

  // Counts off the thresholds that the top layer is the first to meet. Writes the triggers that
  // this completes to `fired`, and returns their end.
  int* release_triggers(int* missing, int* fired);

  // Adds a layer on top, by the updates of these triggers and of all that fired before.
  void add_layer(std::span<const int> fired);

  // Whether the top layer has raised a fluent that may yet be of use.
  bool progressing() const;

  // Only for the network's fluents.
  float value(int layer, int fl) const { return row(layer)[fl]; }

  bool holds(int layer, const NumericCondition& bound) const {
    return dis_number_comparison_holds(bound.comp, value(layer, bound.fl), bound.c);
  }

  // The right-hand side of an increase or assignment.
  template <class Update>
  float amount(int layer, const Update& update) const {
    return update.fl_ == kNoFluent ? update.c : value(layer, update.fl_) + update.c;
  }

  // The first layer that meets a bound, or `end` if none before that does.
  int first_layer_meeting(const NumericCondition& bound, int end) const;

 private:
  const float* row(int layer) const { return values_.data() + width_ * layer; }
  float* row(int layer) { return values_.data() + width_ * layer; }
  void apply_increases(std::span<const int> fired);
  void raise(std::span<const NumericUpdate> increases);
  void apply_assigns(std::span<const int> fired);
  void compute_sums();

  const Network& network_;
  const std::size_t width_;
  std::span<const int> real_;
  std::span<const int> artificial_;
  FlatLists<LinearTerm> parts_;  // by place in `artificial_`

  int top_ = 0;
  std::vector<float> values_;
  std::vector<std::span<const Threshold>> unmet_;  // by place in the network's fluents
  std::vector<NumericUpdate> increases_;           // of the fired triggers, in order of firing
  std::vector<NumericUpdate> assigns_;             // of those, the ones that may still raise a value
};

}  // namespace korvex
