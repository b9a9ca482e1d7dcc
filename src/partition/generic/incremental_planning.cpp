#include "partition/generic/incremental_planning.h"

#include <vector>

#include "numfront/state.h"
#include "numsearch/settings.h"
#include "partition/bridge.h"
#include "support/containers.h"

namespace korvex {

// A goal whose sub-search fails stays in the larger goal sets, so only the last result counts. The
// goals still to come are known goals: a sub-plan that makes one unreachable is a dead end.
bool solve_logic_prefixes() {
  const std::vector<int>& goals = saved_dis_gflogic_goal;
  bool solved = true;
  for (int taken = 1; taken <= size_of(goals); ++taken) {
    dis_gflogic_goal.assign(goals.begin(), goals.begin() + taken);
    dis_known_iga_list.assign(goals.begin() + taken, goals.end());
    solved = solve_and_advance();
  }
  return solved;
}

bool solve_numeric_prefixes() {
  const std::vector<NumericCondition>& goals = saved_dis_gfnumeric_goal;
  bool solved = true;
  for (int taken = 1; taken <= size_of(goals); ++taken) {
    dis_gfnumeric_goal.assign(goals.begin(), goals.begin() + taken);
    dis_known_iga_list.clear();
    solved = solve_and_advance();
  }
  return solved;
}

bool subgoal_inc_planning(int hill_climbing_budget, int best_first_budget) {
  max_hc_iter = hill_climbing_budget;
  max_bfs_iter = best_first_budget;
  if (!saved_dis_gflogic_goal.empty()) bridge_option = BridgeOption::HillClimbingFirst;
  return solve_logic_prefixes() && solve_numeric_prefixes();
}

}  // namespace korvex
