/*
 * Solves the task as a run of small searches. espLocalSearch readies the chosen mode, then
 * solve_goals_in_turn builds ggoal_state for each subproblem and has it searched from
 * ginitial_state. The state reached goes through esp_end_state, from which the next goal's
 * intermediate goals are found and which, except in the stochastic mode, becomes the next start.
 * In the local and forward modes the steps gather in esp_solution for the final repair.
 */
#include "partition/goal_by_goal/goal_by_goal_search.h"

#include <cstdio>

#include "frontend/connectivity.h"
#include "frontend/effect_views.h"
#include "localsearch/solutions/plan_actions.h"
#include "partition/forward_bridge.h"
#include "partition/goal_by_goal/joined_plan_repair.h"
#include "partition/goal_by_goal/local_bridge.h"
#include "partition/goal_by_goal/outside_planner.h"
#include "partition/intermediate/goal_agenda.h"
#include "partition/intermediate/intermediate_goals.h"
#include "partition/intermediate/subspace.h"
#include "pddl/names.h"
#include "plainsearch/forward_search.h"
#include "plainsearch/relaxed_plan.h"
#include "plans/joined_plan.h"
#include "support/brel.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

void fout_vState(const char* label, const std::vector<int>& facts) {
  for (int i = 0; i < size_of(facts); ++i) {
    std::printf("%s %d: %d ", label, i, facts[i]);
    if (!is_numeric_entry(facts[i])) print_ft_name(facts[i]);
    std::printf("\n");
  }
}

void Vask_record_esp_sol() {
  for (const PlanAction& step : stored_plan) {
    print_op_name(step.effect);
    std::printf("\n");
    // Only the operator is kept, because the final repair inserts the operators into a graph that
    // times them anew.
    esp_solution.push_back({step.effect});
  }
}

// Searches from `ginitial_state` to `ggoal_state`. A failure leaves the joined plan and the start as
// they are, for later subproblems and the final repair to make up for.
void solve_present_subproblem() {
  switch (Brel.esp_search) {
    case EspSearch::Local:
      if (!local_search_bridge(ginitial_state, ggoal_state)) return;
      Vask_record_esp_sol();
      break;
    case EspSearch::Forward:
      if (!qet_bridge(ginitial_state, ggoal_state, max_qet_iter)) {
        std::puts(">>>>>>> best first failed! <<<<<<<");
        end_without_plan();
      }
      append_steps(esp_solution, gplan_ops);
      break;
    case EspSearch::Stochastic:
      // The start stays where it is, and the stored plan grows instead.
      local_search_bridge(ginitial_state, ggoal_state);
      return;
    case EspSearch::OutsidePlanner:
      // A result of 0 or less leaves esp_end_state as it was.
      std::printf("service res = %d\n", call_Tarq_service(ginitial_state, ggoal_state, esp_end_state));
      break;
    default: fail("error of Brel.esp_search\n");
  }
  ginitial_state = esp_end_state;
}

// Gives the number of subproblems.
int solve_goals_in_turn(const std::vector<int>& goals) {
  int num_subproblems = 0;
  for (auto goal = goals.begin(); goal != goals.end(); ++goal) {
    push_unique(known_iga_list, *goal);
    fout_vState("known_iga_list", known_iga_list);
    // The sets are found once per goal, from the state reached before its first subproblem.
    for (const std::vector<int>& goal_set : find_intermediate_goals(esp_end_state, *goal)) {
      ++num_subproblems;
      // The range stops before the current goal, which can enter only through goal_set. With goals
      // 7, 3, 9, the turn of 9 and a set of 3 and 5, the subproblem asks for 7, 3, 5.
      ggoal_state.F.assign(goals.begin(), goal);
      for (const int fact : goal_set) push_unique(ggoal_state.F, fact);
      solve_present_subproblem();
    }
  }
  return num_subproblems;
}

}  // namespace

void espLocalSearch() {
  const EspSearch mode = Brel.esp_search;
  if (mode == EspSearch::OutsidePlanner) serverTarq();
  if (mode == EspSearch::Forward) {
    save_vask_gef_conn();
    strips_gef_conn();
    load_qet_gef_conn();
  }
  // The subproblems overwrite ginitial_state and ggoal_state, and the final repair starts from the
  // saved ones.
  save_whole_task();
  known_iga_list.clear();
  esp_solution.clear();
  std::printf("\n\n<**** ESP planning ****>\n");
  init_subspace_actions();

  State goals;
  twist_goal_order(goals);
  std::printf("\nrandom twisted end state ");
  print_state(goals);
  std::printf("\n");
  const int num_subproblems = solve_goals_in_turn(goals.F);

  // This has to come before the output, which reads the durative view.
  if (mode == EspSearch::Forward) load_vask_gef_conn();
  if (mode == EspSearch::Local || mode == EspSearch::Forward) output_esp_solution();
  if (mode == EspSearch::OutsidePlanner) {
    // The stop request travels over the connection that shutdownServer closes, so it goes first.
    calloff_Tarq_service();
    shutdownServer();
  }
  std::printf("\ntotal subproblems = %d\n\n", num_subproblems);
}

}  // namespace korvex
