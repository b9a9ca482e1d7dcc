/*
 * Layers are grown with two queues, `lF_` for facts and `lE_` for effects, and each round handles
 * only what the round before appended. An effect enters its queue when its counter of met
 * conditions reaches their number, and its adds then enter the fact queue for the next layer. The
 * same queues tell `reset_fixpoint` what to undo, so the next build starts from blank nodes.
 */
#include "plainsearch/fact_graph.h"

#include <algorithm>
#include <cstdio>

#include "frontend/connectivity.h"
#include "pddl/names.h"
#include "support/containers.h"

namespace korvex {

FactGraph::FactGraph() : facts_(gft_conn.size()), effects_(gef_conn.size()) {
  for (int ef = 0; ef < size_of(gef_conn); ++ef) {
    effects_[ef].num_pcs = size_of(gef_conn[ef].pcs_start);
    const bool does_nothing = gef_conn[ef].adds_end.empty() && gef_conn[ef].dels_end.empty();
    // With no condition to trigger them, these effects would never be counted in, so they are kept
    // ready for layer 0. Those that change nothing are left out.
    if (effects_[ef].num_pcs == 0 && !does_nothing) l0P_E_.push_back(ef);
  }
}

int FactGraph::build_fixpoint(std::span<const int> facts, std::span<const int> goals) {
  for (const int fact : facts) add_fact(fact);
  int first_fact = 0;
  for (int layer = 0;; ++layer) {
    // Checked before the layer is activated, so goals that just arrived are given their level
    // here. From fact a, with one effect that turns a into b, goal b is added in round 0 and gets
    // level 1 in round 1, which is the result.
    if (settle(known_iga_list, layer) && settle(goals, layer)) return layer;
    const int first_effect = size_of(lE_);
    activate_facts(first_fact, layer);
    first_fact = size_of(lF_);
    activate_effects(first_effect, layer);
    if (first_fact == size_of(lF_)) return layer;
  }
}

void FactGraph::build_first_layer(std::span<const int> facts) {
  for (const int fact : facts) add_fact(fact);
  activate_facts(0, 0);
}

void FactGraph::reset_fixpoint() {
  for (const int fact : lF_) facts_[fact] = {};
  // The two effect lists are both needed: an effect may have a counter without being reached, or
  // be reached without having conditions.
  for (const int ef : lE_) effects_[ef].level = kUnreachable;
  for (const int ef : lch_E_) effects_[ef].fact_pcs_met = 0;
  lF_.clear();
  lE_.clear();
  lch_E_.clear();
}

void FactGraph::print_fixpoint_result() const {
  for (int layer = 0;; ++layer) {
    const auto in_layer = [&](const auto& node) { return node.level == layer; };
    if (std::ranges::none_of(facts_, in_layer) && std::ranges::none_of(effects_, in_layer)) break;
    std::printf("\n\nLEVEL %d:\n\nFACTS:", layer);
    for (int fact = 0; fact < size_of(facts_); ++fact) {
      if (!in_layer(facts_[fact])) continue;
      std::printf("\n");
      print_ft_name(fact);
    }
    std::printf("\n\nEFS:");
    for (int ef = 0; ef < size_of(effects_); ++ef) {
      if (in_layer(effects_[ef])) std::printf("\neffect %d to %s", ef, op_name(gef_conn[ef].op).c_str());
    }
  }
  std::fflush(stdout);
}

void FactGraph::add_fact(int fact) {
  if (facts_[fact].in_graph) return;
  facts_[fact].in_graph = true;
  lF_.push_back(fact);
}

// Whether all `goals` are in the graph. If so, those that have only just arrived get their level.
bool FactGraph::settle(std::span<const int> goals, int layer) {
  // Numeric entries must be sorted out first, as they are no index into `facts_`.
  const auto is_missing = [&](int goal) { return !is_numeric_entry(goal) && !facts_[goal].in_graph; };
  if (std::ranges::any_of(goals, is_missing)) return false;
  for (const int goal : goals) {
    // A goal that was activated in an earlier layer keeps its lower level.
    if (!is_numeric_entry(goal)) facts_[goal].level = std::min(facts_[goal].level, layer);
  }
  return true;
}

void FactGraph::activate_facts(int first, int layer) {
  for (const int fact : std::span(lF_).subspan(first)) {
    facts_[fact].level = layer;
    for (const int ef : gft_conn[fact].pre_cond_of) {
      EffectNode& effect = effects_[ef];
      if (effect.fact_pcs_met == 0) lch_E_.push_back(ef);
      // Since `add_fact` admits a fact only once, no condition is counted twice and the effect is
      // queued exactly when the last one is met.
      if (++effect.fact_pcs_met == effect.num_pcs) lE_.push_back(ef);
    }
  }
  if (layer == 0) append(lE_, l0P_E_);
}

void FactGraph::activate_effects(int first, int layer) {
  for (const int ef : std::span(lE_).subspan(first)) {
    effects_[ef].level = layer;
    for (const int fact : gef_conn[ef].adds_end) add_fact(fact);
  }
}

}  // namespace korvex
