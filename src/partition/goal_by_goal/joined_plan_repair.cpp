#include "partition/goal_by_goal/joined_plan_repair.h"

#include "localsearch/graph/action_graph.h"
#include "localsearch/search/local_search.h"
#include "localsearch/search/start_plans.h"
#include "localsearch/solutions/graph_writer.h"
#include "localsearch/solutions/plan_actions.h"
#include "partition/whole_task.h"
#include "plans/joined_plan.h"
#include "support/cpu_clock.h"
#include "support/options.h"
#include "support/scoped_value.h"

namespace korvex {
namespace {

// The writer refuses a graph that holds no valid plan, and says so.
void write_graph_plan() {
  gtotal_time = cpu_seconds_since_start();
  store_adapted_temporal_plan(gcmd_line.fct_file_name, gtotal_time);
}

}  // namespace

void output_esp_solution() {
  const State goal = without_timeline_goals(saved_ggoal_state);
  ginitial_state = saved_ginitial_state;
  ggoal_state = goal;
  Brel.temporal = true;
  reset_plan(ginitial_state, ggoal_state, Brel.init_max_level);
  Brel.init_plan_used = StartPlan::Stored;
  insert_plan(operators_of(esp_solution));

  // A joined plan may be consistent and still miss a deadline, and then it is no solution either.
  // The repair writes each plan it finds, since its tries for a better one leave others in the graph.
  if (!holds_valid_plan()) {
    store_graph_plan();
    const ScopedValue repairing(Brel.esp_search, EspSearch::FinalRepair);
    if (subGoalSearch(saved_ginitial_state, goal, write_graph_plan)) return;
  }
  write_graph_plan();
}

}  // namespace korvex
