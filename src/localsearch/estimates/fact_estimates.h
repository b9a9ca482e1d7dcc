// The two computations behind the reachability estimates of reachability.h: from the initial state, and
// from a level of the action graph. Each returns a table by fact.
#pragma once

#include <span>
#include <vector>

#include "localsearch/graph/action_graph.h"
#include "pddl/names.h"

namespace korvex {

// The weight, cost or number of actions of what cannot be reached.
inline constexpr float kUnreachableCost = 1e7F;

struct dg_inform {
  int num_actions = 0;
  int best_action = kUnreachableAction;  // or `kInitialAction`
  float cost = 0;
  float duration = 0;  // by when the fact holds

  bool has_achiever() const { return best_action >= 0; }
  float weighted_cost() const { return cost * Brel.weight_cost + duration * Brel.weight_time; }
  bool is_better_than(const dg_inform& other) const {
    return num_actions != other.num_actions ? num_actions < other.num_actions : weighted_cost() < other.weighted_cost();
  }
};

// `actions` are in the order in which the mutex fixpoint first applied them.
std::vector<dg_inform> estimate_from_start(std::span<const int> initial_facts, std::span<const int> actions);

// A level at the moment when it got its action.
struct InsertionPoint {
  BitRow true_facts;
  std::vector<ExpectedFact> times;  // of the true facts that do not hold from the start
};

// The estimates that the level's action changes. The others have no actions.
std::vector<dg_inform> cri_heuristic_for_action(const GraphLevel& level, const InsertionPoint& point);

}  // namespace korvex
