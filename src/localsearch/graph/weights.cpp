#include "localsearch/graph/weights.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace korvex {
namespace {

constexpr float kMinWeight = 1;
constexpr float kMaxWeight = 10;

std::vector<ActionWeights> shared_weights;

// By level and action. A try meets few of all the pairs, so an entry is made when it is first asked for.
std::unordered_map<long, ActionWeights> level_weights;

}  // namespace

float check_value(float weight) { return std::clamp(weight, kMinWeight, kMaxWeight); }

ActionWeights& action_weights(const GraphLevel& level, int action) {
  return Brel.lm_multilevel ? level_weights[long{action} * kMaxLevels + level.id] : shared_weights[action];
}

void update_mutex(const GraphLevel& level) {
  ActionWeights& weights = action_weights(level, level.action.position);
  weights.mutex_weight = check_value(weights.mutex_weight + Brel.lm_incr_prec);
  weights.mutex_raised = true;
}

void reset_action_weights() {
  shared_weights.assign(gef_conn.size(), {});
  level_weights.clear();
}

}  // namespace korvex
