#include "partition/goal_by_goal/joined_plan_repair.h"

#include "localsearch/graph/action_graph.h"
#include "localsearch/graph/inconsistencies.h"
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

void output_esp_solution() {
  ginitial_state = saved_ginitial_state;
  ggoal_state = saved_ggoal_state;
  Brel.temporal = true;
  reset_plan(ginitial_state, ggoal_state, Brel.init_max_level);
  Brel.init_plan_used = StartPlan::Stored;
  insert_plan(operators_of(esp_solution));

  check_num_prec();
  if (count_inconsistencies() > 0) {
    store_curr_plan();
    const ScopedValue repairing(Brel.esp_search, EspSearch::FinalRepair);
    subGoalSearch(saved_ginitial_state, saved_ggoal_state);
  }

  // The writer refuses a graph that the search has failed to repair.
  gtotal_time = cpu_seconds_since_start();
  store_adapted_temporal_plan(gcmd_line.fct_file_name, gtotal_time);
}

}  // namespace korvex
