#include "partition/generic/incremental_planning.h"

#include <algorithm>
#include <vector>

#include "numfront/state.h"
#include "numsearch/derived_facts.h"
#include "numsearch/heuristic.h"
#include "numsearch/hooks.h"
#include "numsearch/search.h"
#include "numsearch/settings.h"
#include "partition/bridge.h"
#include "plans/joined_plan.h"
#include "support/brel.h"
#include "support/containers.h"
#include "support/scoped_value.h"

namespace korvex {
namespace {

constexpr int kShortClimbDistance = 2;
constexpr int kShortClimbBudget = 20;

// Hill-climbing that succeeds on a small budget has found just what it finds on a larger one.
bool climbs_at_once() {
  const ScopedValue budget(max_hc_iter, std::min(max_hc_iter, kShortClimbBudget));
  const ScopedValue last_end_state(dis_dorsk_sol);
  dis_gplan_ops.clear();
  if (!dis_do_enforced_hill_climbing()) return false;
  dorsk_record_esp_sol();
  dis_ginitial_state = dis_dorsk_sol;
  return true;
}

}  // namespace

bool solve_subproblem() {
  // Such a search would not start from the value that is computed here.
  if (bridge_option != BridgeOption::HillClimbingFirst || model_hooks.evaluate_combine_qet) return solve_and_advance();

  if (Brel.derived_predicates) DP_fixpoint_state(dis_ginitial_state);
  const int distance = dis_get_1P(dis_ginitial_state);
  dis_gplan_ops.clear();
  if (distance == kDeadEnd) return false;
  if (distance > kShortClimbDistance || (distance > 0 && !climbs_at_once())) return solve_and_advance();
  dis_dorsk_sol = dis_ginitial_state;
  return true;
}

// A goal whose sub-search fails stays in the larger goal sets, so only the last result counts. The
// goals still to come are known goals: a sub-plan that makes one unreachable is a dead end.
bool solve_logic_prefixes() {
  const std::vector<int>& goals = saved_dis_gflogic_goal;
  bool solved = true;
  for (int taken = 1; taken <= size_of(goals); ++taken) {
    dis_gflogic_goal.assign(goals.begin(), goals.begin() + taken);
    dis_known_iga_list.assign(goals.begin() + taken, goals.end());
    solved = solve_subproblem();
  }
  return solved;
}

bool solve_numeric_prefixes() {
  const std::vector<NumericCondition>& goals = saved_dis_gfnumeric_goal;
  bool solved = true;
  for (int taken = 1; taken <= size_of(goals); ++taken) {
    dis_gfnumeric_goal.assign(goals.begin(), goals.begin() + taken);
    dis_known_iga_list.clear();
    solved = solve_subproblem();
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
