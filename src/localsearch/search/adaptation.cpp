/*
 * Adjusts weights and noise from the trouble that the search still has. Unsupported facts raise
 * weights and set a flag beside each; the decay pass then spares flagged weights and clears the
 * flags, so raising must come before decaying within a step. Separately, the inconsistency counts
 * are gathered into cycles, and their variance decides whether noise and tabu length grow or
 * return to their initial values.
 */
#include "localsearch/search/adaptation.h"

#include <numeric>
#include <utility>

#include "localsearch/estimates/insertion_costs.h"
#include "localsearch/graph/inconsistencies.h"
#include "localsearch/graph/weights.h"

namespace korvex {
namespace {

constexpr int kNoiseCycle = 25;
constexpr int kNoiseCeiling = 40;

// The counts of the present cycle.
std::vector<float> unsat_vector;

void raise_weight(float& weight, bool& raised) {
  weight = check_value(weight + Brel.lm_incr_prec);
  raised = true;
}

void decay_weight(float& weight, bool& raised) {
  if (!std::exchange(raised, false)) weight = check_value(weight - Brel.lm_decr_prec);
}

float variance_of_cycle() {
  // Dividing by the constant requires a full cycle. With 24 counts of 3 and one of 13 the mean is
  // 3.4, the squares sum to 96, and the variance is 4.
  const float mean = std::accumulate(unsat_vector.begin(), unsat_vector.end(), 0.0F) / kNoiseCycle;
  float squares = 0;
  for (const float count : unsat_vector) squares += (count - mean) * (count - mean);
  return squares / (kNoiseCycle - 1);
}

}  // namespace

void update_precond() {
  for (const Inconsistency& entry : unsup_fact) {
    // Each entry raises once, so two unsupported facts of one action raise its weight twice. Empty
    // levels other than the last are passed over.
    if (entry.level->has_action()) {
      ActionWeights& weights = action_weights(*entry.level, entry.level->action.position);
      raise_weight(weights.prec_weight, weights.prec_raised);
    } else if (entry.level == vectlevel.back()) {
      raise_weight(Brel.goal_weight, Brel.weights_changed);
    }
  }
}

void update_decr_me_prec() {
  decay_weight(Brel.goal_weight, Brel.weights_changed);
  for (const GraphLevel* level : vectlevel) {
    if (!level->has_action()) continue;
    ActionWeights& weights = action_weights(*level, level->action.position);
    decay_weight(weights.prec_weight, weights.prec_raised);
    decay_weight(weights.mutex_weight, weights.mutex_raised);
  }
}

void set_param(int inconsistencies) {
  if (Brel.static_noise) return;
  unsat_vector.push_back(static_cast<float>(inconsistencies));
  if (size_of(unsat_vector) < kNoiseCycle) return;

  if (Brel.cost_time_mode != CostTimeMode::AllOne) Brel.tabu_mode = kNoTabu;
  if (variance_of_cycle() > 1) {
    Brel.noise = Brel.init_noise;
    Brel.tabu_length = Brel.init_tabu_length;
  } else if (Brel.noise > 0 && Brel.noise < kNoiseCeiling) {
    Brel.noise += Brel.noise / 2;
    Brel.tabu_length = std::min(Brel.tabu_length + Brel.tabu_length / 2, kMaxLevels);
  }
  unsat_vector.clear();
}

}  // namespace korvex
