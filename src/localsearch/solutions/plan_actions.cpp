/*
 * Copies the plan of the action graph into a list ordered by start, counts it as a solution if the
 * graph has no inconsistency, and prints the list. The input plan enters its list through the same
 * insertion, so both are rounded and ordered alike.
 */
#include "localsearch/solutions/plan_actions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "localsearch/estimates/insertion_costs.h"
#include "localsearch/graph/inconsistencies.h"
#include "localsearch/graph/timing.h"
#include "localsearch/names.h"

namespace korvex {
namespace {

constexpr double kTicksPerUnit = 1000;
constexpr int kTabuLengthAfterSolution = 10;

void count_solution() {
  ++Brel.num_solutions;
  Brel.best_cost = Brel.total_cost;
  Brel.best_time = Brel.total_time;
  // The first solution turns on the tabu mode with its default length, unless a length has been
  // set already.
  if (Brel.init_tabu_length != 0) return;
  Brel.tabu_mode = kTabuForbids;
  Brel.init_tabu_length = kTabuLengthAfterSolution;
}

}  // namespace

void store_action_vect(PlanActions& plan, int effect, double start, double duration) {
  // Rounds to the nearest thousandth: 1.2346 becomes 1235.1 after scaling and adding a half, then
  // 1235, then 1.235. The search below compares this rounded value because the list holds rounded
  // starts.
  const auto rounded_start = static_cast<float>(std::floor(start * kTicksPerUnit + 0.5) / kTicksPerUnit);
  plan.insert(std::ranges::upper_bound(plan, rounded_start, {}, &PlanAction::start),
              {effect, rounded_start, static_cast<float>(duration), get_action_cost(effect)});
}

void store_graph_plan() {
  stored_plan.clear();
  for (const GraphLevel* level : vectlevel) {
    if (!level->has_action()) continue;
    const int action = level->action.position;
    store_action_vect(stored_plan, action, level->action.start, get_action_time(action, level->level));
  }
  // This counts the levels of the graph, including those without an action, so it can exceed the
  // size of the list.
  Brel.stored_plan_length = Brel.curr_plan_length;
}

void store_curr_plan() {
  store_graph_plan();
  if (count_inconsistencies() == 0) count_solution();
}

void print_actions_in_plan() {
  std::printf("\n\nLast plan computed:");
  std::fputs(stored_plan.empty() ? "\n No action in solution." : "\n   Time: (ACTION) [action Duration; action Cost]",
             stdout);
  for (const PlanAction& action : stored_plan) {
    std::printf("\n %.5f: %s [D:%.5f; C:%.5f]", action.start, print_op_name_string(action.effect).c_str(),
                action.duration, action.cost);
  }
}

}  // namespace korvex
