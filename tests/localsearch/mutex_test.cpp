/*
 * Compares the mutex relations of the local search with an independent account of small tasks. For
 * facts, the reachable states are listed by brute force from the global tables of the action
 * graph, and a pair must be mutex exactly when no such state holds both. Pairs of actions are
 * checked against a hand-written table, and whole runs show how goals that the graph rules out end
 * without a plan. The tests that read the global tables call load_action_graph first.
 */
#include "localsearch/mutex/mutex.h"

#include <set>

#include "graph_tasks.h"
#include "localsearch/effect_lists.h"
#include "localsearch/names.h"

namespace korvex::testing {
namespace {

using FactSet = std::set<int>;

std::set<FactSet> reachable_states() {
  std::vector<FactSet> open = {{ginitial_state.F.begin(), ginitial_state.F.end()}};
  std::set<FactSet> seen = {open.front()};
  while (!open.empty()) {
    // A copy, because pop_back destroys the element and a later push_back may move the others.
    const FactSet state = open.back();
    open.pop_back();
    for (const EfConn& action : gef_conn) {
      if (!std::ranges::all_of(action.pcs_start, [&](int fact) { return state.contains(fact); })) continue;
      FactSet next = state;
      // Deletes go before adds, so a fact that an action both deletes and adds holds afterwards.
      for (const int fact : action.dels_end) next.erase(fact);
      next.insert(action.adds_end.begin(), action.adds_end.end());
      // Only a state not seen before is queued, which ends the search even where actions lead back
      // to earlier states.
      if (seen.insert(next).second) open.push_back(next);
    }
  }
  return seen;
}

TEST(Mutex, FactsAreMutexExactlyWhenNoReachableStateHoldsBoth) {
  load_action_graph(Workspace(strips_canal()));
  const std::set<FactSet> states = reachable_states();
  for (int first = 0; first < size_of(gft_conn); ++first) {
    // Stopping below first takes each pair once and never pairs a fact with itself.
    for (int second = 0; second < first; ++second) {
      const bool together = std::ranges::any_of(
          states, [&](const FactSet& state) { return state.contains(first) && state.contains(second); });
      EXPECT_NE(are_mutex_facts(first, second), together)
          << print_ft_name_string(first) << print_ft_name_string(second);
      EXPECT_EQ(are_mutex_facts(first, second), are_mutex_facts(second, first));
    }
  }
}

TEST(Mutex, ActionsInterfereThroughFactsAndFluentsInEitherOrder) {
  load_action_graph(Workspace(numeric_canal()));
  const struct {
    const char* first;
    const char* second;
    bool mutex;
  } cases[] = {
      {"(MOTOR-UP-THE-BYPASS-CUT ADA)", "(WAIT-AS-LONG-AS-TOLLS-SAY ADA)", true},  // deletes a condition
      {"(MOTOR-UP-THE-BYPASS-CUT ADA)", "(MOTOR-UP-THE-BYPASS-CUT BEA)", false},   // increases commute
      {"(MOTOR-UP-THE-BYPASS-CUT ADA)", "(SWAP-THE-TOLLS-AND-PURSE BEA)", true},   // an assignment does not
      {"(MOTOR-UP-THE-BYPASS-CUT ADA)", "(DRIFT-BACK-OVER-THE-WEIR BEA)", true},   // writes what is tested
      {"(MOTOR-UP-THE-BYPASS-CUT ADA)", "(WAIT-AS-LONG-AS-TOLLS-SAY BEA)", true},  // changes a duration
      {"(SWAP-THE-TOLLS-AND-PURSE ADA)", "(FILL-UP-THE-DIESEL-TANK ADA)", false},
  };
  for (const auto& [first, second, mutex] : cases) {
    EXPECT_EQ(are_mutex_ops(action_named(first), action_named(second)), mutex) << first << second;
    EXPECT_EQ(are_mutex_ops(action_named(second), action_named(first)), mutex) << second << first;
    EXPECT_EQ(are_mutex_ops_by_lists(action_named(first), action_named(second)), mutex) << first << second;
  }
}

TEST(Mutex, GoalsThatTheFixpointRulesOutEndTheRun) {
  Task task = strips_canal();
  task.problem = replaced(task.problem, "(above ada) (logged bea)", "(inside ada) (inside bea)");
  const Outcome outcome = solve(task, {"-local"});
  EXPECT_TRUE(EndsWithoutPlan(outcome, 0, "Mutex Goals: INSIDE("));
  EXPECT_THAT(outcome.out, HasSubstr("The problem is unsolvable"));

  // The problem is put back as well, so the second failure comes from the changed domain condition
  // alone.
  task.domain = replaced(task.domain, "(and (inside ?b) (high))", "(and (inside ?b) (vacant))");
  task.problem = strips_canal().problem;
  EXPECT_TRUE(EndsWithoutPlan(solve(task, {"-local"}), 0, "Goal unreachable"));
}

}  // namespace
}  // namespace korvex::testing
