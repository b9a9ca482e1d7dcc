// The relaxed planning graph of a first-road state: the layer at which each fact and effect
// becomes possible when nothing is ever deleted. The relaxed plan is extracted from it.
#pragma once

#include <span>
#include <vector>

#include "plainsearch/relaxed_plan.h"

namespace korvex {

class FactGraph {
 public:
  FactGraph();

  // Grows layers from `facts` until they hold `goals` and `known_iga_list`, or until nothing new
  // comes. Gives the last layer. Numeric entries among the goals are passed over.
  int build_fixpoint(std::span<const int> facts, std::span<const int> goals);

  // Builds layer 0 alone, whose effects are those that apply.
  void build_first_layer(std::span<const int> facts);

  // Must follow every build. It costs only as much as the build did.
  void reset_fixpoint();

  void print_fixpoint_result() const;

  int fact_level(int fact) const { return facts_[fact].level; }
  int effect_level(int ef) const { return effects_[ef].level; }
  const std::vector<int>& effects_in_graph() const { return lE_; }

 private:
  struct FactNode {
    int level = kUnreachable;
    bool in_graph = false;  // it has no level yet while it waits in the newest layer
  };
  struct EffectNode {
    int level = kUnreachable;
    int num_pcs = 0;
    int fact_pcs_met = 0;
  };

  void add_fact(int fact);
  bool settle(std::span<const int> goals, int layer);
  void activate_facts(int first, int layer);
  void activate_effects(int first, int layer);

  std::vector<FactNode> facts_;
  std::vector<EffectNode> effects_;
  std::vector<int> l0P_E_;  // the effects without conditions
  std::vector<int> lF_;     // the facts in the graph, in order of arrival
  std::vector<int> lE_;     // likewise the effects
  std::vector<int> lch_E_;  // the effects whose counter is not zero
};

}  // namespace korvex
