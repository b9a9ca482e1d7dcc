/*
 * Runs hill climbing and best-first search on tiny tasks built by hand, and tests the pruning of
 * visited states and the graph distance on their own. Facts, fluents and operators are plain
 * indices, an operator's being its place in the order of the add calls. The task, the limits and
 * the hooks are globals, so a test that searches calls start_task first, directly or through
 * build_trap, then adds operators and sets the initial state and goal. Plans come back in
 * dis_gplan_ops and the state reached in dis_dorsk_sol.
 */
#include "numsearch/search.h"

#include <random>

#include "numfront/metric.h"
#include "numsearch/analysis/transition_graphs.h"
#include "numsearch/graph_distance.h"
#include "numsearch/hand_built_task.h"
#include "numsearch/hooks.h"
#include "numsearch/settings.h"
#include "numsearch/space/profile_sets.h"
#include "numsearch/space/visited_states.h"
#include "support/brel.h"
#include "support/options.h"

namespace korvex::testing {
namespace {

// The only helpful operator burns the ticket that the last step needs. The way round is no better at
// first, and not helpful either.
enum { kHome, kTicket, kGate, kSide, kAboard, kNumTrapFacts };
// Must list the operators in the order in which build_trap adds them, since plans are compared by
// index.
enum { kShortCut, kStepAside, kWalkRound, kBoard };

// The short cut leaves the gate alone, without the ticket that boarding needs. Stepping aside and
// walking round keeps it, so the one plan without detours has three steps.
void build_trap() {
  start_task(kNumTrapFacts);
  add_action({.PC = {kHome}, .A = {kGate}, .D = {kHome, kTicket}});
  add_move(kHome, kSide);
  add_move(kSide, kGate);
  add_action({.PC = {kGate, kTicket}, .A = {kAboard}});
  dis_ginitial_state = state_of({kHome, kTicket});
  dis_gflogic_goal = {kAboard};
}

TEST(HillClimbing, RetriesAStepWithAllOperators) {
  build_trap();
  ASSERT_TRUE(dis_do_enforced_hill_climbing());
  EXPECT_THAT(dis_gplan_ops, ElementsAre(kStepAside, kWalkRound, kBoard));
  EXPECT_THAT(dis_dorsk_sol.F, ElementsAre(kTicket, kGate, kAboard));

  // Starting where the goal already holds must succeed with an empty plan, not the previous one.
  dis_ginitial_state = dis_dorsk_sol;
  EXPECT_TRUE(dis_do_enforced_hill_climbing());
  EXPECT_THAT(dis_gplan_ops, IsEmpty());
}

TEST(HillClimbing, KeepsToItsBudgetAndDepth) {
  build_trap();
  max_hc_iter = 1;
  EXPECT_FALSE(dis_do_enforced_hill_climbing());
  max_hc_iter = 2;
  EXPECT_TRUE(dis_do_enforced_hill_climbing());
  // The budget of two, which has just sufficed, stays in place, so the failure comes from this
  // flag alone.
  esploop = true;
  EXPECT_FALSE(dis_do_enforced_hill_climbing());
}

TEST(HillClimbing, CutsALoopOutOfItsPlan) {
  start_task(4);
  add_move(0, 1);
  add_move(1, 0);
  const int aside = add_move(0, 2);
  const int finish = add_move(2, 3);
  dis_ginitial_state = state_of({0});
  dis_gflogic_goal = {3};
  SymmLagrangian = true;
  symmetry_hooks = {[](int, int) { return true; },
                    [](const dis_State& state, int) {
                      // Each state holds one fact, and facts 0 to 3 are rated 2, 1, 3 and 0. The
                      // climb is drawn from 0 to 1, whose only way on leads back: 0, 1, 0, 2, 3.
                      // Cutting the loop at 0 leaves the last two moves.
                      return std::array{2, 1, 3, 0}[state.F.front()];
                    },
                    [](std::vector<int>&) {}};
  ASSERT_TRUE(dis_do_enforced_hill_climbing());
  EXPECT_THAT(dis_gplan_ops, ElementsAre(aside, finish));
}

TEST(HillClimbing, EndsTheRunAtAnOverlongPlan) {
  start_task(2, 1);
  add_action({.IN = {by(0, 1)}});
  set_numeric_goal(at_least(0, 2 * kMaxPlanLength));
  dis_ginitial_state = state_of({}, {0});
  dis_gflogic_goal = {0};
  SymmLagrangian = true;
  // The estimate drops by one with each step and reaches 0 only after kMaxPlanLength + 1 of them,
  // so every step succeeds at once and the plan ends up one too long. The numeric goal lies
  // further off still.
  symmetry_hooks = {[](int, int) { return true; },
                    [](const dis_State& state, int) { return kMaxPlanLength + 1 - static_cast<int>(state.f_V[0]); },
                    [](std::vector<int>&) {}};
  EXPECT_EXIT(dis_do_enforced_hill_climbing(), ::testing::ExitedWithCode(1), "");
}

// A best-first search ends with two drives on the path that it expanded last. A climb that counted
// them in would find its own two drives over the bound of three.
TEST(HillClimbing, DoesNotReadThePathOfTheLastBestFirstSearch) {
  start_task(6);
  const auto drive = [](int from, int to) { add_action({.PC = {from}, .A = {to}, .D = {from}}, "DRIVE"); };
  drive(0, 1);
  drive(1, 2);
  drive(2, 3);
  drive(0, 4);
  drive(4, 5);
  Brel.domain_class = DomainClass::Deliveries;
  // The way to 3 takes exactly three drives and just fits. The way to 5 takes two, which would
  // make four with the two left over.
  dead = 3;
  dis_ginitial_state = state_of({0});
  dis_gflogic_goal = {3};
  ASSERT_TRUE(dis_do_best_first_search());

  dis_gflogic_goal = {5};
  EXPECT_TRUE(dis_do_enforced_hill_climbing());
}

TEST(BestFirst, FindsTheWayRoundUnlessItsBudgetIsSpent) {
  build_trap();
  ASSERT_TRUE(dis_do_best_first_search());
  EXPECT_THAT(dis_gplan_ops, ElementsAre(kStepAside, kWalkRound, kBoard));

  dis_ginitial_state = dis_dorsk_sol;
  max_bfs_iter = 0;
  EXPECT_FALSE(dis_do_best_first_search());
}

// Both operators reach the goal in one step, and facts 1 and 2 keep the resulting states apart.
// Without a metric the one added later wins; with it, a cost of 1 beats 5.
TEST(BestFirst, TakesTheNewestOfEqualNodesUnlessTheMetricTellsThemApart) {
  start_task(4, 1);
  const int cheap = add_action({.PC = {0}, .A = {1, 3}, .IN = {by(0, 1)}});
  const int dear = add_action({.PC = {0}, .A = {2, 3}, .IN = {by(0, 5)}});
  dis_ginitial_state = state_of({0}, {0});
  dis_gflogic_goal = {3};
  ASSERT_TRUE(dis_do_best_first_search());
  EXPECT_THAT(dis_gplan_ops, ElementsAre(dear));

  dis_gcmd_line.optimize = dis_goptimization_established = true;
  dis_glnf_metric.positive = {{0, 1}};
  ASSERT_TRUE(dis_do_best_first_search());
  EXPECT_THAT(dis_gplan_ops, ElementsAre(cheap));
}

TEST(BestFirst, CanLeaveOutWhatTheGoalsDoNotDependOn) {
  build_trap();
  // The extra fact lies one past those that start_task made room for, so its entry has to exist
  // before an operator adds it.
  dis_gft_conn.emplace_back();
  add_action({.A = {kNumTrapFacts}});
  const auto evaluations = [] {
    dis_gevaluated_states = 0;
    EXPECT_TRUE(dis_do_best_first_search());
    return dis_gevaluated_states;
  };
  EXPECT_GT(evaluations(), 5);
  dis_red_space = true;
  // The trap has five reachable states: the start, the gate without a ticket, the side, the gate
  // with one, and aboard. The extra fact could double them.
  EXPECT_EQ(evaluations(), 5);
}

TEST(Searches, DropStatesThatLackEnergy) {
  build_trap();
  Brel.domain_class = DomainClass::Rovers;
  Brel.durative_actions = true;
  // Rejecting the side closes the way round, and the short cut is a dead end, so neither search
  // can find a plan.
  model_hooks.check_power = [](const dis_State& state, float&) { return !contains(state.F, kSide); };
  EXPECT_FALSE(dis_do_enforced_hill_climbing());
  EXPECT_FALSE(dis_do_best_first_search());
}

TEST(VisitedStates, CoverWhatHasNoMoreOfAnyTestedFluent) {
  start_task(2, 3);
  require(at_least(0, 10));
  require(at_least(1, 10));
  VisitedStates dominated(VisitedStates::Pruning::Dominated);
  VisitedStates equal(VisitedStates::Pruning::Equal);
  for (VisitedStates* visited : {&dominated, &equal}) {
    ASSERT_FALSE(visited->covers(state_of({0, 1}, {5, 10, 0})));
    // Records the state of the latest covers call, so no other query may come between the two.
    visited->record_last();
    EXPECT_TRUE(visited->covers(state_of({1, 0}, {5, 10, 0})));
    EXPECT_FALSE(visited->covers(state_of({0, 1}, {6, 0, 0})));
  }
  // Against the recorded 5, 10, 0 these have less of the first fluent, a surplus beyond the tested
  // 10, more of the untested third, and an unset value.
  for (const std::vector<float>& values : {std::vector<float>{4, 10, 0}, {5, 99, 0}, {5, 10, 99}, {kUnset, 10, 0}}) {
    EXPECT_TRUE(dominated.covers(state_of({0, 1}, values)));
    EXPECT_FALSE(equal.covers(state_of({0, 1}, values)));
  }
}

TEST(VisitedStates, KnowOnlyRepeatsOnceTheirRoomIsUsedUp) {
  start_task(2, 1);
  require(at_least(0, 10));
  VisitedStates visited(VisitedStates::Pruning::Dominated, 0);
  for (const int fact : {0, 1}) {
    ASSERT_FALSE(visited.covers(state_of({fact}, {5})));
    visited.record_last();
  }
  // The first state is still kept with its values even with no room, so 4 is covered by 5. For the
  // second, only an exact repeat is recognised.
  EXPECT_TRUE(visited.covers(state_of({0}, {4})));
  EXPECT_TRUE(visited.covers(state_of({1}, {5})));
  EXPECT_FALSE(visited.covers(state_of({1}, {4})));
}

TEST(ProfileSets, AgreeWithComparingEveryMember) {
  std::mt19937 random(1);
  const auto draw = [&](int end) { return static_cast<float>(random() % end); };
  ProfileSets sets;
  sets.add_set();
  std::vector<std::array<float, 3>> members;
  for (int round = 0; round < 2000; ++round) {
    std::array<float, 3> profile = {draw(30), draw(30), draw(3)};
    // Taking off the sum makes profiles rarely cover each other, so the set grows large. For
    // example, 10, 10, -20 is covered by 11, 11, -20, but by nothing whose first two values add up
    // to more than 22.
    profile[2] -= profile[0] + profile[1];
    const bool covered = std::ranges::any_of(
        members, [&](const auto& member) { return std::ranges::equal(profile, member, std::less_equal<>()); });
    ASSERT_EQ(sets.covers(0, profile), covered);
    if (covered) continue;
    sets.insert(0, profile);
    members.push_back(profile);
  }
  EXPECT_GT(members.size(), 500U);
}

TEST(GraphDistance, ChargesAMoveForPreparingItsPreconditions) {
  enum { kTruckA, kTruckB, kTruckC, kParcelC, kParcelLoaded, kParcelA, kElsewhere };
  start_task(7);
  TransitiveGraph truck;
  truck.nodes = {kTruckA, kTruckB, kTruckC};
  for (const auto& [from, to] : {std::pair(0, 1), {1, 0}, {1, 2}, {2, 1}}) {
    // The numbers serve both as positions in truck.nodes and as facts, which works because the
    // truck's facts come first in the enum.
    truck.edge_list.push_back({from, to, {add_move(from, to)}, {}});
  }
  TransitiveGraph parcel;
  parcel.group_id = 1;
  parcel.nodes = {kParcelC, kParcelLoaded, kParcelA};
  parcel.edge_list = {
      {0, 1, {add_action({.PC = {kParcelC, kTruckC}, .A = {kParcelLoaded}, .D = {kParcelC}})}, {}},
      {1, 2, {add_action({.PC = {kParcelLoaded, kTruckA}, .A = {kParcelA}, .D = {kParcelLoaded}})}, {}}};
  parcel.depends_on = {0};
  transitiveGraph = {truck, parcel};
  dis_ginitial_state = state_of({kParcelC, kTruckA});

  dis_gflogic_goal = {kParcelA, kElsewhere};
  // Two drives, a load, two drives back and an unload make 6. Nothing adds kElsewhere: this
  // estimate passes over it, while the next one reports a dead end.
  EXPECT_EQ(get_state_distance(dis_ginitial_state), 6) << "there, load, back and unload";
  EXPECT_EQ(CG_get_1P_and_H(dis_ginitial_state), kDeadEnd);

  dis_gflogic_goal = {kParcelA};
  Brel.planning_technique = PlanningTechnique::GraphDistance;
  ASSERT_TRUE(dis_do_enforced_hill_climbing());
  EXPECT_EQ(dis_gplan_ops.size(), 6U);
}

}  // namespace
}  // namespace korvex::testing
