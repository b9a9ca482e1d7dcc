#include "partition/generic/incremental_planning.h"

#include <algorithm>
#include <vector>

#include "numfront/state.h"
#include "numsearch/settings.h"
#include "numsearch/successor.h"
#include "partition/bridge.h"
#include "support/containers.h"

namespace korvex {
namespace {

bool holds_at_start(int fact) { return contains(dis_ginitial_state.F, fact); }

// How many goals at the front hold already. Their sub-searches would change nothing, and each would
// cost a process.
int count_reached_goals(const std::vector<int>& goals) {
  if (!numeric_conditions_hold(dis_ginitial_state, dis_gfnumeric_goal)) return 0;
  return static_cast<int>(std::ranges::find_if_not(goals, holds_at_start) - goals.begin());
}

// A goal whose sub-search fails stays in the larger goal sets, so only the last result counts. The
// goals still to come are known goals: a sub-plan that makes one unreachable is a dead end.
bool solve_logic_goals() {
  const std::vector<int>& goals = saved_dis_gflogic_goal;
  bool solved = true;
  for (int taken = 0; taken < size_of(goals);) {
    taken = std::min(std::max(taken, count_reached_goals(goals)) + 1, size_of(goals));
    dis_gflogic_goal.assign(goals.begin(), goals.begin() + taken);
    dis_known_iga_list.assign(goals.begin() + taken, goals.end());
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
