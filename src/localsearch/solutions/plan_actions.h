// Plans outside the action graph: the last solution, the input plan of `-P`, and the sub-plans that
// the partitioned local search passes between processes.
#pragma once

#include <string>
#include <vector>

namespace korvex {

struct PlanAction {
  int effect = 0;
  float start = 0;  // in whole thousandths
  float duration = 0;
  float cost = 0;
};

// Ordered by start. Actions with equal starts keep the order in which they were stored.
using PlanActions = std::vector<PlanAction>;

// The last solution or the input plan. Tries of the local search may start from it.
inline PlanActions stored_plan;

void store_action_vect(PlanActions& plan, int effect, double start, double duration);

// Makes the graph's plan the stored one.
void store_graph_plan();

// The same, and counts the plan as a solution if it has no inconsistency.
void store_curr_plan();

// Makes the plan in a file the stored one, from which every try will start.
void load_pddl2_plan(const std::string& path);

// Lists the stored plan.
void print_actions_in_plan();

}  // namespace korvex
