/*
 * Runs the partitioned search for tasks that are not planned in the action graph.
 * DistributeSearch() prepares the shared tables, lets the two taxiing classes go their own way,
 * and sets up the numeric side for the others. It then picks a `Strategy`, a pair of a solving
 * function and a plan writer, by the domain's class and hands it to solve_and_write(). The solving
 * functions adjust the global budgets when they run, not when they are chosen.
 */
#include "driver/first_road_strategies.h"

#include <cstdio>
#include <cstdlib>

#include "frontend/connectivity.h"
#include "frontend/effect_views.h"
#include "frontend/numeric/composite_vars.h"
#include "numsearch/settings.h"
#include "partition/bridge.h"
#include "partition/first_road_bridge.h"
#include "partition/goal_prefixes.h"
#include "partition/intermediate/taxiing.h"
#include "partition/pipelines/pipeline_strategies.h"
#include "partition/ring_joins.h"
#include "partition/whole_task.h"
#include "plans/joined_plan.h"
#include "plans/plan_writers.h"
#include "plans/scheduling/schedulers.h"
#include "plans/scheduling/timed_windows.h"
#include "support/brel.h"
#include "support/containers.h"
#include "support/fatal.h"
#include "support/options.h"

namespace korvex {
namespace {

// The largest count that is still accepted: 149999 effects pass and 150000 end the run.
constexpr int kMaxEffects = 149999;
constexpr int kMaxFacts = 9999;
constexpr int kStepTraceLevel = 447;

constexpr int kHillClimbingBudget = 10000;
constexpr int kFallbackBudget = 10;  // of best-first search, where a strategy does not raise it
constexpr int kOnlySearchBudget = 30000;
constexpr int kWholeGoalBudget = 1000000;

// Prints at exactly this information level; a higher one does not include it.
void trace_step(const char* text) {
  if (gcmd_line.display_info == kStepTraceLevel) std::printf("\nDistributed Search Step %s", text);
}

void set_up_search() {
  std::puts("\n\nStarting Korvex search ...");
  std::fflush(stdout);
  if (gcmd_line.display_info == kStepTraceLevel) std::printf("VASK numerical var = %d\n", size_of(gcomp_var));
  trace_step("0: initialize");
  if (size_of(gef_conn) > kMaxEffects) {
    fail("MAX_OP_NUM too small! set a value > %d and try again.\n", size_of(gef_conn));
  }
  if (size_of(gft_conn) > kMaxFacts) fail("MAX_FT_NUM too small! set a larger value and try again.\n");
  srandom(seed);
  save_whole_task();
  trace_step("1: IGA graph analysis");
  save_vask_gef_conn();
  strips_gef_conn();
  load_qet_gef_conn();
  // The same string goes to solve_and_write() at the end of DistributeSearch(), so this call has
  // to come first.
  results_dir_path(gcmd_line.fct_file_name);
}

// Sets the budgets that a strategy starts from. It must run before the strategy does, or it would
// undo a budget the strategy has raised.
void set_up_numeric_search() {
  construct_dorsk();
  dorsk_start_and_goal(ginitial_state, ggoal_state);
  install_timing_hooks();
  max_hc_iter = kHillClimbingBudget;
  max_bfs_iter = kFallbackBudget;
}

void solve_whole_goal() {
  if (!solve_goals(saved_dis_gflogic_goal)) end_without_plan();
}

Strategy ring() { return {Brel.domain_subclass == 0 ? subgoal_DORSK : subpath_subgoal_DORSK, store_sequential_plan}; }

// With derived predicates the goals are planned by best-first search alone. Its budget is
// therefore raised from the fallback of 10 to 30000.
Strategy switching() {
  if (!Brel.derived_predicates) return {solve_whole_goal, dis_print_indented};
  const auto solve = [] {
    dis_red_space = true;
    bridge_option = BridgeOption::BestFirstOnly;
    max_bfs_iter = kOnlySearchBudget;
    subgoal_DORSK();
  };
  return {solve, store_sequential_plan};
}

Strategy pipelines_by_deadlines() {
  const auto solve = [] {
    load_vask_gef_conn();  // the windows depend on when each condition is needed
    init_timed_initial();
    esp1();
  };
  return {solve, Brel.durative ? store_scheduled_plan : store_sequential_plan};
}

// If the search by symmetry fails, both budgets rise to 1000000 and the whole goal is tried at
// once. A failure there ends the run, so myPERT() is reached only with a plan to schedule.
Strategy pipelines() {
  const auto solve = [] {
    if (!symmetry_subgoal_DORSK()) {
      max_hc_iter = max_bfs_iter = kWholeGoalBudget;
      solve_whole_goal();
    }
    myPERT(esp_solution);
  };
  return {solve, dis_print_compact_modal3_Brel};
}

Strategy strategy_of_class() {
  switch (Brel.domain_class) {
    case DomainClass::Pipelines: return Brel.timed_initial_literals ? pipelines_by_deadlines() : pipelines();
    case DomainClass::GroundSwitching: return switching();
    default: return ring();
  }
}

}  // namespace

void DistributeSearch() {
  set_up_search();
  // These classes return before set_up_numeric_search(), so the budgets and timing hooks set there
  // are not in place for them.
  if (Brel.domain_class == DomainClass::Taxiing || Brel.domain_class == DomainClass::TaxiingTimeline) {
    return solve_taxiing();
  }
  set_up_numeric_search();
  solve_and_write(strategy_of_class(), gcmd_line.fct_file_name);
}

}  // namespace korvex
