/*
 * Moves the batches of a pipeline task to their goals one at a time, and each batch one area at a
 * time. A breadth-first search over the areas names the next one on the way, and `solve_goals` is
 * asked for that stage together with the goals that already hold. Progress is read from
 * `dis_ginitial_state`, so a solved stage has to show there before the next is chosen.
 * `gsolved_state` is shared with the search hooks, which do not count its batches as free to push.
 */
#include <algorithm>
#include <cstdio>
#include <ranges>

#include "frontend/reduction.h"
#include "numsearch/settings.h"
#include "partition/bridge.h"
#include "partition/pipelines/network.h"
#include "partition/pipelines/pipeline_strategies.h"
#include "partition/pipelines/symmetry_control.h"
#include "pddl/domain_queries.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

using namespace pipelines;

constexpr int kFewFacts = 999;
constexpr int kSmallTaskBudget = 100000;
constexpr int kLargeTaskBudget = 30000;

bool holds(int fact) { return contains(dis_ginitial_state.F, fact); }

void for_each_neighbour(int group, auto visit) {
  for (int other = 0; other < size_of(network.areas); ++other) {
    if (network.between(group, other)) visit(other);
  }
}

// The area that the goal's batch has to reach next on a shortest way, or `kNone`.
int symm_goal_eval(int goal) {
  if (network.find_symm_group(goal) == kNone) return kNone;
  Positions positions;
  positions.read(dis_ginitial_state);
  std::vector<int> queue;
  std::vector<int> first_stop(network.areas.size(), kNone);
  const auto reach = [&](int group, int via) {
    if (first_stop[group] != kNone) return;
    // Also marks the area as seen. With areas 0, 1 and 2 in a line and the batch in 0, area 1 gets
    // itself and area 2 inherits 1, so a goal in 2 yields 1.
    first_stop[group] = via;
    queue.push_back(group);
  };

  const int batch = ft_arg(goal, 0);
  if (const int here = positions.group_of(batch); here != kNone) {
    first_stop[here] = here;
    for_each_neighbour(here, [&](int next) { reach(next, next); });
  } else if (const Connector* connector = positions.lian_symm_groups(batch).connector) {
    // From inside a pipe both ends are one step away. `last_end` is queued first and so wins when
    // the two ways are equally long.
    for (const int end : {connector->last_end, connector->first_end}) reach(end, end);
  }
  for (size_t taken = 0; taken < queue.size(); ++taken) {
    const int group = queue[taken];
    for_each_neighbour(group, [&](int next) { reach(next, first_stop[group]); });
  }
  return first_stop[network.find_symm_group(goal)];
}

bool symm_solve_subgoal(int goal) {
  while (!holds(goal)) {
    const int group = symm_goal_eval(goal);
    const int stage = group == kNone ? kNone : network.location_fact(ft_arg(goal, 0), group);
    // A goal that places no batch, or an area out of reach, ends here. A stage that already holds
    // would bring the batch no nearer, and the loop could go on for ever.
    if (stage == kNone || holds(stage)) return false;
    std::vector<int> goals = gsolved_state;
    goals.push_back(stage);
    if (!solve_goals(goals)) return false;
  }
  return true;
}

// Takes the open goals from the last to the first.
bool pass_over_goals() {
  const std::vector<int>& goals = saved_dis_gflogic_goal;
  for (const int goal : std::views::reverse(goals)) {
    // Rebuilt for each goal, so goals that came true by the way are kept too. The stages in
    // between do not enter it, since the batch has to leave them again.
    gsolved_state.clear();
    std::ranges::copy_if(goals, std::back_inserter(gsolved_state), holds);
    if (!symm_solve_subgoal(goal)) return false;
  }
  return true;
}

// A goal places a batch, or asks that no push be left half done. It is True until the problem is read.
bool is_pipeline_goal(const PlNode* goal) {
  if (!goal->is(Connective::Atom)) return goal->is(Connective::True);
  return goal->atom.size() == 3 ? kLocation(goal->atom.front()) : goal->atom.size() == 2 && kMode(goal->atom.front());
}

}  // namespace

bool has_pipeline_structure(const ParsedTask& task) {
  const auto relates_two = [&](NamePattern name) {
    return declares(task.gparse_predicates, name, {kAnyName, kAnyName});
  };
  return std::ranges::all_of(std::array{kLocation, kFirst, kFollow, kProduct, kMayTouch}, relates_two) &&
         declares(task.gparse_predicates, kConnect, {kAnyName, kAnyName, kAnyName}) && has_move(task, kFirst) &&
         task.gloaded_dps.empty() && std::ranges::all_of(conjuncts_of(task.gorig_goal_facts), is_pipeline_goal);
}

bool symmetry_subgoal_DORSK() {
  build_symmetry(dis_ginitial_state);
  if (network.SymmCompart && !network.has_long_pipes) return false;
  max_hc_iter = size_of(grelevant_facts) <= kFewFacts ? kSmallTaskBudget : kLargeTaskBudget;
  install_symmetry_control();

  const Progress start = Progress::now();
  // Without tanks the options do not differ, so one pass is enough. With them, option 4 means
  // valuation 4 % 3 = 1, `Tanks`, with the filter on, as 4 >= 3.
  const int distinct_options = network.SymmCompart ? kEvalOptions : 1;
  for (SymmConstrEvalOption = 0; SymmConstrEvalOption < distinct_options; ++SymmConstrEvalOption) {
    std::puts("");
    start.restore();
    if (pass_over_goals()) return true;
  }
  end_without_plan();
}

}  // namespace korvex
