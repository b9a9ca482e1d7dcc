// The adaptive weights by which the evaluation of moves learns which actions keep causing trouble.
// The graph raises an action's mutex weight when it cuts a no-op; the search does the rest.
#pragma once

#include "localsearch/graph/action_graph.h"

namespace korvex {

struct ActionWeights {
  float prec_weight = 1;
  float mutex_weight = 1;
  bool prec_raised = false;  // in this step; a weight that was not raised decays
  bool mutex_raised = false;
};

// Keeps a weight between 1 and 10.
float check_value(float weight);

// With `Brel.lm_multilevel` an action has weights of its own on each level; otherwise all levels
// share them.
ActionWeights& action_weights(const GraphLevel& level, int action);

// Raises the mutex weight of the level's action.
void update_mutex(const GraphLevel& level);

void reset_action_weights();

}  // namespace korvex
