// The schedulers of the strategies, on tables made by hand.
#include <gmock/gmock.h>

#include <string_view>
#include <utility>
#include <vector>

#include "frontend/connectivity.h"
#include "pddl/grounding/name_tables.h"
#include "pddl/parse_tree.h"
#include "plans/joined_plan.h"
#include "plans/scheduling/dependencies.h"
#include "plans/scheduling/schedulers.h"
#include "plans/scheduling/timed_windows.h"
#include "support/brel.h"
#include "support/containers.h"

namespace korvex {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::Pointwise;

constexpr int kFacts = 6;

// Appends an operator with one effect.
dis_EfConn& add_operator(float duration, std::vector<int> needs, std::vector<int> adds, std::vector<int> deletes = {},
                         std::string_view name = "STEP") {
  dis_gft_conn.resize(kFacts);
  // Each operator gets a single effect, so an operator and its effect share one number. The tests
  // count both from 0, which holds only while these tables are empty when a test starts.
  const int number = size_of(gop_conn);
  gop_conn.push_back({.name = name, .args = {}, .E = {number}});
  dis_EfConn& effect = dis_gef_conn.emplace_back();
  effect.op = number;
  effect.duration = duration;
  effect.PC = std::move(needs);
  effect.A = std::move(adds);
  effect.D = std::move(deletes);
  return effect;
}

void plan_with(const std::vector<int>& ops) {
  esp_solution.clear();
  append_steps(esp_solution, ops);
}

void expect_starts(const std::vector<double>& expected) {
  std::vector<double> starts;
  for (const PlanStep& step : esp_solution) starts.push_back(step.time);
  EXPECT_THAT(starts, Pointwise(DoubleNear(1e-9), expected));
}

TEST(Pert, OnlyConflictingUsesOfAFactOrderSteps) {
  add_operator(2, {0}, {1});
  add_operator(3, {1}, {2});
  add_operator(1, {0}, {1});      // needs and adds what the first does, but the second reads that
  add_operator(1, {0}, {3});      // shares a precondition, no more
  add_operator(1, {}, {4}, {3});  // deletes what the one before adds
  EXPECT_FALSE(dis_depend_efs(first_effect(3), first_effect(0)));
  EXPECT_TRUE(dis_num_depend_efs(first_effect(3), first_effect(0)));
  EXPECT_TRUE(dis_depend_efs(first_effect(3), first_effect(4)));

  // myPERT leaves 0.003 between dependent steps: the first ends at 2.001, so the second starts at
  // 2.004, ends at 5.004 and lets the third start at 5.007. Step 3 shares only a precondition with
  // step 0 and starts beside it.
  plan_with({0, 1, 2, 3, 4});
  EXPECT_FALSE(myPERT(esp_solution));
  expect_starts({0.001, 2.004, 5.007, 0.001, 1.004});

  // Scheduling from index 1 keeps the time set here by hand, and the steps that build on it
  // follow: 10 + 2 + 0.003 = 12.003.
  esp_solution[0].time = 10;
  myPERT(esp_solution, 1);
  expect_starts({10, 12.003, 15.006, 0.001, 1.004});

  // Starts afresh from 0.001, whatever time step 0 had, and leaves only 0.001 between dependent
  // steps.
  dis_PERT_Brel();
  expect_starts({0.001, 2.002, 5.003, 0.001, 1.002});
}

TEST(Pert, StepWaitsForItsWindowAndIsReportedWhenLate) {
  Brel.timed_initial_literals = true;
  add_operator(3, {0}, {1});
  add_operator(16, {1}, {2});
  add_operator(3, {0, 2}, {3});
  gef_conn.resize(3);
  gef_conn[0].special.pcs_end = gef_conn[2].special.pcs_end = {0};
  add_window({0, {{5, 20}}});

  // Step 0 lasts 3 and needs fact 0 at its end, so it starts at 2 and ends as the window opens at
  // 5. Step 1 takes 16 more, which leaves step 2 to begin after 21, when the window has closed at
  // 20.
  plan_with({0, 1, 2});
  EXPECT_EQ(myPERT(esp_solution), 2);
  EXPECT_EQ(esp_solution[0].time, 2);
}

TEST(Simulation, StepsStartAsSoonAsResourcesAndLiteralsAllow) {
  // Each call books one of two lines while it runs.
  for (int call = 0; call < 3; ++call) {
    dis_EfConn& effect = add_operator(static_cast<float>(4 + call), {}, {call});
    effect.f_PC = {{Comparator::GreaterEqual, 0, 1}};
    effect.IN = {{0, kNoFluent, -1}, {0, kNoFluent, 1}};
  }
  add_operator(1, {3}, {4});
  add_operator(0, {}, {3}, {}, "timed-initial-literals-1");
  add_operator(1, {5}, {4});
  gparsed.gtils.emplace_back().time = 20;
  dis_gfl_conn.resize(1);
  dis_gnum_real_fl_conn = 1;
  saved_start_state = {{}, {1}, {2}};

  // Calls 0 and 1 take both lines, and call 2 waits for the first to end at 4.001. Operator 4 is
  // the literal due at 20: it lets operator 3 start and is gone from the resulting plan.
  plan_with({4, 3, 0, 1, 2});
  ASSERT_TRUE(dis_fl_pred_PERT());
  EXPECT_THAT(operators_of(esp_solution), ElementsAre(3, 0, 1, 2));
  expect_starts({20.004, 0.001, 0.002, 4.003});

  // Nothing adds fact 5, so operator 5 can never start.
  plan_with({0, 5});
  EXPECT_FALSE(dis_fl_pred_PERT());
}

TEST(Timeline, BecomesWindowsOnlyWhenItIsComplete) {
  gpredicates = {{.name = "FLAG"}, {.name = "OPEN", .args_type = {0}}};
  grelevant_facts = {{0}, {0}, {0}, {1}, {1}};
  add_operator(7, {}, {}, {}, "TIMEDLITERAL-4");
  add_operator(5, {}, {4, 0}, {}, "TIMEDLITERAL-3");
  add_operator(3, {}, {}, {}, "TIMEDLITERAL-2");
  add_operator(2, {}, {0, 3}, {}, "TIMEDLITERAL-1");
  EXPECT_FALSE(init_timed_wrapper());
  EXPECT_TRUE(dis_ginitial_state.F.empty());

  // The literals follow one another by the number in their names, not by their place in the table.
  // Fact 4 comes with the third, at 2 + 3 + 5 = 10, and lasts until the fourth ends at 17, which
  // is also the wrapper's duration.
  add_operator(17, {}, {1}, {}, "TIMEDWRAPPER");
  ASSERT_TRUE(init_timed_wrapper());
  EXPECT_THAT(dis_ginitial_state.F, ElementsAre(1, 3, 4));
  ASSERT_EQ(dis_gtif.size(), 2U);
  EXPECT_EQ(dis_gtif[1].fact, 4);
  EXPECT_EQ(dis_gtif[1].intervals[0].start, 10);
  EXPECT_EQ(dis_gtif[1].intervals[0].end, 17);
}

}  // namespace
}  // namespace korvex
