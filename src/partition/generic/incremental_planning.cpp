#include "partition/generic/incremental_planning.h"

#include <vector>

#include "numfront/state.h"
#include "numsearch/derived_facts.h"
#include "numsearch/heuristic.h"
#include "numsearch/hooks.h"
#include "numsearch/search.h"
#include "numsearch/settings.h"
#include "partition/bridge.h"
#include "support/brel.h"
#include "support/containers.h"

namespace korvex {
namespace {

// A goal whose sub-search fails stays in the larger goal sets, so only the last result counts. The
// goals still to come are known goals: a sub-plan that makes one unreachable is a dead end.
bool solve_logic_goals() {
  const std::vector<int>& goals = saved_dis_gflogic_goal;
  bool solved = true;
  for (int taken = 1; taken <= size_of(goals); ++taken) {
    dis_gflogic_goal.assign(goals.begin(), goals.begin() + taken);
    dis_known_iga_list.assign(goals.begin() + taken, goals.end());
    bridge_option = BridgeOption::HillClimbingFirst;
    solved = solve_subproblem();
  }
  return solved;
}

bool solve_numeric_goals() {
  const std::vector<NumericCondition>& goals = saved_dis_gfnumeric_goal;
  bool solved = true;
  for (int taken = 1; taken <= size_of(goals); ++taken) {
    dis_gfnumeric_goal.assign(goals.begin(), goals.begin() + taken);
    dis_known_iga_list.clear();
    solved = solve_subproblem();
  }
  return solved;
}

}  // namespace

bool solve_subproblem() {
  // Such a search would not start from the value that is computed here.
  if (bridge_option != BridgeOption::HillClimbingFirst || model_hooks.evaluate_combine_qet) return solve_and_advance();

  if (Brel.derived_predicates) DP_fixpoint_state(dis_ginitial_state);
  const int distance = dis_get_1P(dis_ginitial_state);
  if (distance != 0 && distance != kDeadEnd) return solve_and_advance();
  dis_gplan_ops.clear();
  if (distance == 0) dis_dorsk_sol = dis_ginitial_state;
  return distance == 0;
}

bool subgoal_inc_planning(int hill_climbing_budget, int best_first_budget) {
  max_hc_iter = hill_climbing_budget;
  max_bfs_iter = best_first_budget;
  return solve_logic_goals() && solve_numeric_goals();
}

}  // namespace korvex
