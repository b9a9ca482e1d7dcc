#include "partition/generic/batches.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "numfront/state.h"
#include "numsearch/analysis/transition_graphs.h"
#include "numsearch/settings.h"
#include "partition/bridge.h"
#include "partition/generic/incremental_planning.h"
#include "pddl/grounding/lifted_task.h"
#include "pddl/grounding/name_tables.h"
#include "support/brel.h"
#include "support/containers.h"

namespace korvex {
namespace {

constexpr int kGoalsPerBatch = 5;
constexpr int kNoBottleneck = std::numeric_limits<int>::max();

int divide_rounding_up(int dividend, int divisor) { return (dividend + divisor - 1) / divisor; }

// A bottleneck type has no subtype and takes part in every action, as the vehicles of a transport
// domain do.
bool is_bottleneck_type(int type) {
  const auto takes_part = [&](const Operator& op) {
    return std::ranges::find(op.vars, type, &Variable::type) != op.vars.end();
  };
  if (!std::ranges::all_of(goperators, takes_part)) return false;
  for (int other = 0; other < size_of(gtypes); ++other) {
    if (other != type && is_subtype(other, type)) return false;
  }
  return true;
}

// The number of objects of the smallest bottleneck type.
int find_bottleneck_variables() {
  int fewest = kNoBottleneck;
  for (int type = 0; type < size_of(gtypes); ++type) {
    if (is_bottleneck_type(type)) fewest = std::min(fewest, size_of(gtypes[type].consts));
  }
  return fewest;
}

// Without its fact an object can do nothing, so the search does not have to consider it.
std::optional<int> take_out_fact(dis_State& state, int group) {
  const auto found = std::ranges::find_if(state.F, [&](int fact) { return transitiveGraph[group].node_of(fact) >= 0; });
  if (found == state.F.end()) return std::nullopt;
  const int fact = std::exchange(*found, state.F.back());
  state.F.pop_back();
  return fact;
}

// Takes the facts of the first `count` state groups out of the start state: all of them, or none.
std::vector<int> hold_back_groups(int count) {
  if (count > size_of(transitiveGraph)) return {};
  dis_State start = dis_ginitial_state;
  std::vector<int> facts;
  for (int group = 0; group < count; ++group) {
    const std::optional<int> fact = take_out_fact(start, group);
    if (!fact) return {};
    facts.push_back(*fact);
  }
  dis_ginitial_state = std::move(start);
  return facts;
}

template <class Goal>
std::vector<Goal> goals_up_to_batch(const std::vector<Goal>& goals, int batch, int batches) {
  const int count = std::min(size_of(goals), (batch + 1) * divide_rounding_up(size_of(goals), batches));
  return {goals.begin(), goals.begin() + count};
}

// Only best-first search keeps the path to each state, and with it the time.
void solve_against_the_clock() {
  dis_gflogic_goal = saved_dis_gflogic_goal;
  dis_gfnumeric_goal = saved_dis_gfnumeric_goal;
  Brel.planning_technique = PlanningTechnique::BestFirst;
  bridge_option = BridgeOption::BestFirstOnly;
  max_bfs_iter = kWholeGoalBudget;
  max_hc_iter = 0;
  solve_and_advance();
}

// Says whether it had to fall back on incremental planning.
bool solve_batch() {
  dis_gflogic_goal = saved_dis_gflogic_goal;
  dis_gfnumeric_goal = saved_dis_gfnumeric_goal;
  bridge_option = BridgeOption::HillClimbingFirst;
  max_bfs_iter = 0;
  max_hc_iter = kHillClimbingBudget;
  if (solve_and_advance()) return false;
  subgoal_inc_planning(kHillClimbingBudget, kBestFirstBudget);
  return true;
}

}  // namespace

bool plan_in_batches() {
  if (Brel.timed_initial_literals) {
    solve_against_the_clock();
    return false;
  }

  const std::vector<int> logic_goals = saved_dis_gflogic_goal;
  const std::vector<NumericCondition> numeric_goals = saved_dis_gfnumeric_goal;
  const int goal_count = size_of(logic_goals) + size_of(numeric_goals);

  // With more goals than bottleneck objects, each object gets a batch to itself.
  const int num_bottleneck_var = find_bottleneck_variables();
  const std::vector<int> bvar_init =
      goal_count > num_bottleneck_var ? hold_back_groups(num_bottleneck_var) : std::vector<int>();
  const int batches = bvar_init.empty() ? divide_rounding_up(goal_count, kGoalsPerBatch) : size_of(bvar_init);
  if (batches == 1 && bvar_init.empty()) return solve_batch();

  for (int batch = 0; batch < batches; ++batch) {
    if (!bvar_init.empty()) push_unique(dis_ginitial_state.F, bvar_init[batch]);
    saved_dis_gflogic_goal = goals_up_to_batch(logic_goals, batch, batches);
    saved_dis_gfnumeric_goal = goals_up_to_batch(numeric_goals, batch, batches);
    solve_batch();
    if (!bvar_init.empty()) take_out_fact(dis_ginitial_state, batch);
  }
  return false;
}

}  // namespace korvex
