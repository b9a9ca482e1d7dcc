// The frame that all domain models share, and the ways in which they call the search.
//
// A model is free to replace the goals and to hide facts from the start state. Afterwards the frame
// replays the joined plan from the true start, plans for whatever is left of the task's own goal,
// and schedules the result. Hard constraints are left to the plan check.
#pragma once

#include <limits>
#include <vector>

#include "numfront/state.h"
#include "partition/bridge.h"
#include "pddl/parse_tree.h"

namespace korvex {

// No model minds timed literals or derived predicates.
bool suits_a_model(const ParsedTask& task);

// Leaves a scheduled plan for the task's goal in `esp_solution`, or ends the run without one.
void run_domain_model(void (*model)());

inline constexpr int kClimbBudget = 10000;
inline constexpr int kSmallBudget = 10000;
inline constexpr int kLargeBudget = 100000;

struct SearchSettings {
  BridgeOption option = BridgeOption::HillClimbingFirst;
  int best_first_budget = kLargeBudget;
  int hill_climbing_budget = kClimbBudget;
};

inline constexpr SearchSettings kHillClimbingOnly{.best_first_budget = 0};

constexpr SearchSettings best_first_only(int budget) { return {BridgeOption::BestFirstOnly, budget}; }

// Like all settings of the search, these stay in force.
void use_settings(const SearchSettings& settings);

// Makes these the saved goals and plans for one more of them at a time.
bool solve_incrementally(std::vector<int> facts, std::vector<NumericCondition> bounds = {},
                         int best_first_budget = kLargeBudget);

// The same for the saved goals as they are.
bool solve_saved_goals_incrementally(int best_first_budget = kLargeBudget);

// What the joined plan costs so far, its makespan aside. Brings the markers and violation counts
// of the start state up to date, for which the plan must lead from `S0` to that state.
double cost_so_far();

// The cheapest of the plans that a model has tried; the first of equally cheap ones.
struct BestPlan {
  Progress progress = Progress::now();
  double cost = std::numeric_limits<double>::infinity();

  void offer_current(double its_cost);
};

}  // namespace korvex
