/*
 * Runs a domain model between saving the task's goals and start state and turning the model's
 * steps into a full plan. The model may change goals, state and search settings, so
 * run_domain_model keeps its own copies, resets the settings, replays the steps and then searches
 * for what is still unmet. The remaining functions are what models call meanwhile; they work on
 * the same global goals, settings and esp_solution.
 */
#include "models/frame.h"

#include <utility>

#include "constraints/trajectory.h"
#include "models/model_schedules.h"
#include "numfront/metric.h"
#include "numsearch/heuristic.h"
#include "numsearch/hooks.h"
#include "numsearch/search.h"
#include "numsearch/settings.h"
#include "partition/generic/incremental_planning.h"
#include "pddl/domain_queries.h"
#include "plans/joined_plan.h"
#include "support/brel.h"
#include "support/fatal.h"
#include "support/options.h"

namespace korvex {
namespace {

void drop_model_settings() {
  dis_known_iga_list.clear();
  dis_red_space = false;
  dis_gcmd_line.optimize = false;
  makespan_mode = false;
  dead = kDeadEnd;
  model_hooks = {};
  use_settings({});
}

bool replay_from(const dis_State& start) {
  dis_ginitial_state = start;
  // The exchange empties esp_solution before the first step is taken, so the loop walks over the
  // old plan while the new one is built from nothing.
  for (const PlanStep& step : std::exchange(esp_solution, {})) {
    if (!take_step(step.op)) return false;
  }
  return true;
}

bool reach_task_goal(std::vector<int> facts, std::vector<NumericCondition> bounds) {
  dis_gflogic_goal = facts;
  dis_gfnumeric_goal = bounds;
  // A value of 0 is taken to mean that the goals already hold, and the search is skipped.
  return dis_get_1P(dis_ginitial_state) == 0 || solve_incrementally(std::move(facts), std::move(bounds));
}

}  // namespace

bool suits_a_model(const ParsedTask& task) { return !has_timed_literals(task) && task.gnum_deripreds == 0; }

void run_domain_model(void (*model)()) {
  const std::vector<int> facts = saved_dis_gflogic_goal;
  const std::vector<NumericCondition> bounds = saved_dis_gfnumeric_goal;
  S0 = dis_ginitial_state;
  if (has_preferences_or_constraints()) seed_constraint_markers();
  // Copied after the seeding, so the replay begins with the markers in place, whereas S0 was
  // copied before it.
  const dis_State start = dis_ginitial_state;

  model();

  drop_model_settings();
  if (!replay_from(start) || !reach_task_goal(facts, bounds)) end_without_plan();
  dis_dorsk_sol = dis_ginitial_state;
  if (Brel.durative_actions) construct_traj();
}

void use_settings(const SearchSettings& settings) {
  bridge_option = settings.option;
  max_bfs_iter = settings.best_first_budget;
  max_hc_iter = settings.hill_climbing_budget;
}

bool solve_incrementally(std::vector<int> facts, std::vector<NumericCondition> bounds, int best_first_budget) {
  saved_dis_gflogic_goal = std::move(facts);
  saved_dis_gfnumeric_goal = std::move(bounds);
  return solve_saved_goals_incrementally(best_first_budget);
}

bool solve_saved_goals_incrementally(int best_first_budget) {
  dis_gflogic_goal.clear();
  dis_gfnumeric_goal.clear();
  // Overrides the caller's option and stays in force afterwards, so a model that wants another one
  // has to set it again after this call.
  bridge_option = BridgeOption::HillClimbingFirst;
  const bool solved = subgoal_inc_planning(kClimbBudget, best_first_budget);
  dis_known_iga_list.clear();
  return solved;
}

double cost_so_far() {
  traj_plan = esp_solution;
  dis_check_constraints(dis_ginitial_state);
  return dis_metric_value(dis_ginitial_state);
}

void BestPlan::offer_current(double its_cost) {
  // The strict comparison keeps the earlier of two equal plans: of the costs 7, 5, 5 the second
  // stays.
  if (its_cost < cost) *this = {Progress::now(), its_cost};
}

}  // namespace korvex
