// The times of the plan (see action_graph.h). An action starts as early as its conditions and its
// ordering constraints allow. Only actions store a time: that of a fact is the earliest among the
// actions that support it, looked up on demand, so no change has to be carried along the no-ops.
#pragma once

#include <functional>

#include "localsearch/graph/action_graph.h"
#include "pddl/ground_task.h"

namespace korvex {

// The time of a false fact.
inline constexpr double kNoTime = -2;

// The action's duration on the values of a level, as `Brel.cost_time_mode` counts it. With a level
// that does not exist, its duration in the initial state.
float get_action_time(int action, int level);

struct FactSupport {
  double time = kNoTime;                 // from when the fact holds
  const GraphLevel* producer = nullptr;  // none for a false fact, and for one that holds from the start
};

FactSupport fact_support(int fact, int level);

inline double fact_time(int fact, int level) { return fact_support(fact, level).time; }

// Sets `Brel.total_time`: the latest time among the facts of the goal level, or with
// `Brel.total_time_goal` among the goals.
void get_total_time_plan();

// Orders and times a finished plan that was searched without `Brel.temporal`.
void compress_plan();

// Gives the start that a step is to have, no earlier than its own. `rank` counts the actions from 0
// in level order.
using Postponement = std::function<double(const PlanStep& step, int rank)>;

// Orders and times all actions from scratch, trusting nothing that the search has kept up, and
// returns them in level order. Starts and durations are whole thousandths, as a plan file states them,
// except that an instantaneous action keeps its token duration. Dependent end points may coincide;
// to separate them, add to each start an offset that grows with its rank.
Plan retime_plan(const Postponement& postpone = nullptr);

// What follows is for plan_changes.cpp and `reset_plan`.

void reset_times();

// The level has got its action, and truth and values are up to date.
void insert_time(GraphLevel& level);

// The two halves of a removal: while the level still holds the action, and once truth and values
// are those of the plan without it.
void forget_time(const GraphLevel& level);
void update_time(const GraphLevel& level, int action);

}  // namespace korvex
