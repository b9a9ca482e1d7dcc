/*
 * Plans for the saved goals as a growing set, with the data passed through globals. The two
 * `dorsk_subgoal` strategies first clear the joined plan and both goal lists, reset state and
 * budgets, then take logic goals before numeric ones. `subgoal_DORSK` skips that reset and hands
 * its prefixes straight to `solve_goals`.
 */
#include "partition/goal_prefixes.h"

#include <algorithm>

#include "numfront/state.h"
#include "numsearch/search.h"
#include "numsearch/settings.h"
#include "partition/bridge.h"
#include "partition/generic/incremental_planning.h"
#include "pddl/domain_queries.h"
#include "plans/joined_plan.h"
#include "support/containers.h"

namespace korvex {
namespace {

constexpr int kHillClimbingBudget = 10000;
constexpr int kBestFirstBudget = 30000;

void start_afresh(int hill_climbing_budget) {
  esp_solution.clear();
  dis_dorsk_sol = dis_ginitial_state;
  dis_gflogic_goal.clear();
  dis_gfnumeric_goal.clear();
  max_hc_iter = hill_climbing_budget;
  max_bfs_iter = kBestFirstBudget;
}

}  // namespace

bool has_compiled_rules(const ParsedTask& task) {
  return std::ranges::any_of(task.gloaded_ops, [](const PlOperator& op) {
    const PlNode& effect = op.effects;
    return op.params.empty() && (effect.is_quantifier() || std::ranges::any_of(effect.sons, &PlNode::is_quantifier));
  });
}

bool has_ground_switching_structure(const ParsedTask& task) { return task.gloaded_dps.empty() || has_plain_goal(task); }

void subgoal_DORSK() {
  const std::span<const int> goals = saved_dis_gflogic_goal;
  for (size_t taken = 1; taken <= goals.size(); ++taken) {
    if (contains(dis_ginitial_state.F, goals[taken - 1])) continue;
    // With goals {4, 7, 9} and `taken` at 2, the sub-search gets {4, 7} and this list gets {9}. A
    // goal passed over above still belongs to the later prefixes.
    dis_known_iga_list.assign(goals.begin() + static_cast<int>(taken), goals.end());
    solve_goals(goals.first(taken));
  }
}

void dorsk_subgoal() {
  start_afresh(kHillClimbingBudget);
  solve_logic_prefixes();
  solve_numeric_prefixes();
}

void dorsk_subgoal_reverse() {
  start_afresh(1);
  const std::vector<int>& goals = saved_dis_gflogic_goal;
  for (auto goal = goals.rbegin(); goal != goals.rend(); ++goal) {
    dis_gflogic_goal.push_back(*goal);
    // `base()` points just behind the current goal, so at 7 in {4, 7, 9} this gives {9}.
    dis_known_iga_list.assign(goal.base(), goals.end());  // those taken before
    solve_and_advance();
  }
  solve_numeric_prefixes();
}

}  // namespace korvex
