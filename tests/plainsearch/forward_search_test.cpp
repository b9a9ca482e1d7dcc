// The first road's heuristic and forward searches, on graphs written by hand.
#include "plainsearch/forward_search.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string_view>

#include "frontend/connectivity.h"
#include "plainsearch/relaxed_plan.h"
#include "support/containers.h"

namespace korvex {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each letter is a fact.
struct Step {
  // Steps carry no name: tests refer to a step by its position in the list, which becomes its op
  // number. A letter may stand in both `adds` and `deletes`.
  std::string_view needs, adds, deletes;
};

// 'a' becomes 0 and 'z' 25, so only lower-case letters fit the 26 entries that `load` makes. The
// order of the letters is kept, and comparisons with a state's `F` depend on it.
std::vector<int> facts(std::string_view letters) {
  std::vector<int> numbers;
  for (const char letter : letters) numbers.push_back(letter - 'a');
  return numbers;
}

State state(std::string_view letters) { return {facts(letters), {}}; }

// All facts have the key 0, so every look-up has to compare the states themselves.
void load(std::string_view start, std::string_view goal, const std::vector<Step>& steps) {
  gft_conn.resize(26);
  for (const Step& step : steps) {
    // The op is the position in `gef_conn`, so the numbers a test expects hold only if that list
    // is empty before `load`.
    const int op = size_of(gef_conn);
    EfConn& effect = gef_conn.emplace_back();
    effect.op = op;
    effect.pcs_start = facts(step.needs);
    effect.adds_end = facts(step.adds);
    effect.dels_end = facts(step.deletes);
    // A step without needs gets into no `pre_cond_of` list, so it cannot be found through a fact.
    for (const int fact : effect.pcs_start) gft_conn[fact].pre_cond_of.push_back(op);
    for (const int fact : effect.adds_end) gft_conn[fact].add_by.push_back(op);
  }
  ginitial_state = state(start);
  ggoal_state = state(goal);
  for (const int fact : ggoal_state.F) gft_conn[fact].is_goal = true;
}

TEST(Successor, DeleteBeatsAddAndAnInapplicableStepChangesNothing) {
  load("ab", "cd", {{"a", "bdce", "ba"}, {"z", "c", "a"}});
  State next;
  // Both d and c are goals that step 0 adds; the expected return value is c, the later one in its
  // add list.
  EXPECT_EQ(result_to_dest(next, ginitial_state, 0), facts("c")[0]);
  EXPECT_EQ(next.F, facts("dce"));
  // Step 1 needs z, which is missing: the result is -1, and `next` becomes a copy of the source
  // state instead of keeping "dce".
  EXPECT_EQ(result_to_dest(next, ginitial_state, 1), -1);
  EXPECT_EQ(next.F, facts("ab"));
}

TEST(RelaxedPlan, CountsStepsAndPutsHarmlessHelpfulOnesFirst) {
  load("a", "gh", {{"a", "b", ""}, {"", "b", ""}, {"a", "b", "a"}, {"b", "gc", ""}, {"b", "h", ""}, {"z", "y", ""}});
  EXPECT_EQ(get_1P_and_H(ginitial_state, ggoal_state, -1), 3);
  // Steps 0, 1 and 2 each add b, the fact needed first. Step 2 comes last because it deletes a.
  EXPECT_THAT(gH, ElementsAre(1, 0, 2));
  EXPECT_EQ(get_1P(state("hg"), ggoal_state), 0);
  EXPECT_EQ(get_1P(ginitial_state, state("y")), kUnreachable);

  known_iga_list = facts("y");
  EXPECT_EQ(get_1P(ginitial_state, ggoal_state), kUnreachable);
  // From z, step 5 reaches y, but the count stays at 3 (steps 1, 3 and 4): y must be in reach
  // without adding to the length.
  EXPECT_EQ(get_1P(state("z"), ggoal_state), 3);
}

TEST(RelaxedPlan, AfterANewGoalTheWholeGoalMustBeInReach) {
  load("a", "gh", {{"a", "b", ""}});
  EXPECT_EQ(get_1P_and_H(state("ag"), state("b"), -1), 1);
  // With g as the new goal, h from `ggoal_state` matters too, and no step adds it.
  EXPECT_EQ(get_1P_and_H(state("ag"), state("b"), facts("g")[0]), kUnreachable);
}

TEST(BestFirstSearch, PrefersTheOlderOfEqualNodesAndKeepsToItsLimit) {
  load("a", "g", {{"a", "b", "a"}, {"a", "c", "a"}, {"c", "g", ""}, {"b", "g", ""}});
  ASSERT_TRUE(do_best_first_search());
  // Steps 0 and 1 lead to b and c, each one step from g. The node for b is older, so step 3
  // finishes the plan, not step 2.
  EXPECT_THAT(gplan_ops, ElementsAre(0, 3));
  EXPECT_EQ(gbfs_state.F, facts("bg"));

  max_qet_iter = 1;
  EXPECT_FALSE(do_best_first_search());
}

TEST(BestFirstSearch, VisitsEachStateOnceBeforeItGivesUp) {
  // Eleven switches that can be set in any order, and a goal that only the relaxation reaches.
  constexpr std::string_view kSwitches = "abcdefghijk";
  // Step 0 deletes x as it adds y, so x and y never hold together and z is out of reach. Without
  // deletes they would.
  std::vector<Step> steps = {{"x", "y", "x"}, {"xy", "z", ""}};
  for (int i = 0; i < size_of(kSwitches); ++i) steps.push_back({"", kSwitches.substr(i, 1), ""});
  load("x", "z", steps);
  for (int fact = 0; fact < size_of(gft_conn); ++fact) gft_conn[fact].rand = fact * fact;
  EXPECT_FALSE(do_best_first_search());
  // 2 << 11 is 4096: 2048 settings of the switches, each with either x or y.
  EXPECT_EQ(gevaluated_states, 2 << size_of(kSwitches));
}

TEST(HillClimbing, CrossesAPlateauAndAcceptsASolvedStart) {
  load("ak", "g", {{"a", "b", "k"}, {"b", "k", ""}, {"bk", "g", ""}});
  ASSERT_TRUE(do_enforced_hill_climbing(ginitial_state, ggoal_state));
  // The start needs steps 0 and 2 in the relaxation. Step 0 deletes k, so steps 1 and 2 remain:
  // still two. Only step 1 brings the estimate down to one, hence the depth of 2.
  EXPECT_THAT(gplan_ops, ElementsAre(0, 1, 2));
  EXPECT_EQ(gplan_states.back().F, facts("abkg"));
  EXPECT_EQ(gmax_search_depth, 2);

  EXPECT_TRUE(do_enforced_hill_climbing(state("g"), ggoal_state));
  EXPECT_THAT(gplan_ops, IsEmpty());
}

TEST(HillClimbing, UndoesTheStepAfterWhichEveryGoalComesTooEarly) {
  // From b the goal g has to be given up again for h; from c it does not.
  load("a", "gh", {{"a", "cp", "a"}, {"a", "bp", "a"}, {"p", "gq", "p"}, {"qb", "hp", "g"}, {"qc", "h", ""}});
  // Step 1 leads to b and p. Step 2 then reaches g, but step 3, the only way to h from there,
  // deletes it. Through c, step 4 adds h and keeps g.
  ASSERT_TRUE(do_enforced_hill_climbing(ginitial_state, ggoal_state));
  EXPECT_THAT(gplan_ops, ElementsAre(0, 2, 4));

  // There is no step to undo here.
  EXPECT_FALSE(do_enforced_hill_climbing(state("bp"), ggoal_state));
}

}  // namespace
}  // namespace korvex
