#include "partition/generic/incremental_planning.h"

#include "numfront/state.h"
#include "numsearch/settings.h"
#include "partition/bridge.h"

namespace korvex {
namespace {

// A goal whose sub-search fails stays in the larger goal sets, so only the last result counts. The
// goals still to come are known goals: a sub-plan that makes one unreachable is a dead end.
bool solve_logic_goals() {
  const std::vector<int>& goals = saved_dis_gflogic_goal;
  bool solved = true;
  for (auto next = goals.begin(); next != goals.end();) {
    ++next;
    dis_gflogic_goal.assign(goals.begin(), next);
    dis_known_iga_list.assign(next, goals.end());
    bridge_option = BridgeOption::HillClimbingFirst;
    solved = solve_and_advance();
  }
  return solved;
}

bool solve_numeric_goals() {
  const std::vector<NumericCondition>& goals = saved_dis_gfnumeric_goal;
  bool solved = true;
  for (auto next = goals.begin(); next != goals.end();) {
    dis_gfnumeric_goal.assign(goals.begin(), ++next);
    dis_known_iga_list.clear();
    solved = solve_and_advance();
  }
  return solved;
}

}  // namespace

bool subgoal_inc_planning(int hill_climbing_budget, int best_first_budget) {
  max_hc_iter = hill_climbing_budget;
  max_bfs_iter = best_first_budget;
  return solve_logic_goals() && solve_numeric_goals();
}

}  // namespace korvex
