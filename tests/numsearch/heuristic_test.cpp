/*
 * Hand-built tasks are evaluated from chosen states, and the tests compare the relaxed plan's
 * length, its operators and the lists dis_gH and dis_gA with values worked out by hand. Settings,
 * hooks and the path so far in dis_ops are globals that change what an evaluation returns, so each
 * test sets the ones it needs before evaluating. The results also stay in globals and are read
 * before the next evaluation replaces them. The last test uses random tasks and compares repeated
 * evaluations with each other.
 */
#include "numsearch/heuristic.h"

#include <random>

#include "numfront/priority.h"
#include "numsearch/hand_built_task.h"
#include "numsearch/hooks.h"
#include "numsearch/relaxation/graph_choice.h"
#include "numsearch/settings.h"
#include "support/brel.h"

namespace korvex::testing {
namespace {

TEST(RelaxedPlan, TakesTheEasiestAdderAndListsHelpfulOperatorsLastGoalFirst) {
  start_task(6);
  const int to_1 = add_move(0, 1);
  const int to_2 = add_move(0, 2);
  const int to_3 = add_move(0, 3);
  add_action({.PC = {1, 2}, .A = {4}});
  const int easy = add_action({.PC = {0, 3}, .A = {4}});
  dis_gflogic_goal = {4, 1};

  // Fact 4 can come from {1, 2}, both one layer away, or from {0, 3}, where 0 already holds, so
  // the second way is easier. The plan is `easy`, then `to_1` for goal 1 and `to_3` for the
  // precondition 3.
  EXPECT_EQ(dis_get_1P_and_H(state_of({0})), 3);
  EXPECT_THAT(relax_lused_O, ElementsAre(easy, to_1, to_3));
  EXPECT_THAT(dis_gH, ElementsAre(to_3, to_1));
  // With 3 true, `easy` applies at once and `to_1` is the other step. dis_gA lists everything
  // applicable, wanted by the plan or not, and leaves out the operator that needs 1 and 2.
  EXPECT_EQ(dis_get_1P_and_A(state_of({3, 0})), 2);
  EXPECT_THAT(dis_gA, ElementsAre(to_1, to_2, to_3, easy));
  EXPECT_EQ(dis_get_1P_and_H(state_of({1, 4})), 0);
  EXPECT_THAT(dis_gH, IsEmpty());

  // Hiding the last operator removes `easy`, so 4 has to come from 1 and 2. Fact 1 is also a goal
  // but needs one operator, which keeps the length at 3.
  dis_hide_last_operators(1);
  EXPECT_EQ(dis_get_1P_and_H(state_of({0})), 3);
  EXPECT_THAT(dis_gH, ElementsAre(to_2, to_1));

  // Nothing adds fact 5, so the state is a dead end although both goals themselves can be reached.
  dis_known_iga_list = {5};
  EXPECT_EQ(dis_get_1P(state_of({0})), kDeadEnd);
}

TEST(RelaxedPlan, CountsNeitherRulesNorMarkers) {
  start_task(4);
  add_move(0, 1);
  add_action({.PC = {1}, .A = {2}, .rule = true});
  add_action({.PC = {2}, .A = {3}});
  dis_gflogic_goal = {3};
  Brel.derived_predicates = true;
  // The plan has three steps, 0 to 1 to 2 to 3, and the middle one is a rule. It goes uncounted
  // here but counts in the power restoration domain.
  EXPECT_EQ(dis_get_1P(state_of({0})), 2);
  Brel.domain_class = DomainClass::PowerRestoration;
  EXPECT_EQ(dis_get_1P(state_of({0})), 3);
  Brel.dis_road = true;
  // One entry for each operator: the first alone is counted, so the same three steps give 1.
  priority = {0, kUncountedPriority, kUncountedPriority};
  EXPECT_EQ(dis_get_1P(state_of({0})), 1);
}

TEST(RelaxedPlan, MeetsNumericGoals) {
  struct Case {
    const char* what;
    std::vector<Effect> actions;
    std::vector<float> values;
    NumericCondition goal;
    int h;
  };
  // The strict bound takes a third step because 4 + 3 + 3 reaches 10 without passing it. An unset
  // fluent has to be assigned before it can grow: 5, then 5 + 3 = 8. A growing amount can come
  // from a fluent that is itself assigned first, 4 + 6 = 10. The precondition costs two steps on
  // fluent 1 before the one on fluent 0. Fluent 1 could grow without end in the case of no use,
  // and the evaluation still has to stop.
  const Case cases[] = {
      {"once for each step", {{.IN = {by(0, 3)}}}, {4}, at_least(0, 10), 2},
      {"a strict bound", {{.IN = {by(0, 3)}}}, {4}, {Comparator::Greater, 0, 10}, 3},
      {"an assigner first", {{.IN = {by(0, 3)}}, {.IN = {by(0, 3)}}, {.AS = {by(0, 12)}}}, {4}, at_least(0, 10), 1},
      {"a value to begin with", {{.IN = {by(0, 3)}}, {.AS = {by(0, 5)}}}, {}, at_least(0, 8), 2},
      {"no decreases", {{.IN = {by(0, -3)}}}, {4}, at_least(0, 10), kDeadEnd},
      {"growth of no use", {{.IN = {by(1, 1)}}}, {4, 0}, at_least(0, 10), kDeadEnd},
      {"a source of the amount", {{.IN = {{0, 1, 0}}}, {.AS = {by(1, 6)}}}, {4}, at_least(0, 10), 2},
      {"a precondition",
       {{.f_PC = {at_least(1, 2)}, .IN = {by(0, 6)}}, {.IN = {by(1, 1)}}},
       {4, 0},
       at_least(0, 10),
       3},
      {"rounding", {{.IN = {by(0, 0.2F)}}}, {0.1F}, at_least(0, 0.1F + 0.2F), 1},
      {"many layers", {{.IN = {by(0, 1)}}}, {0}, at_least(0, 5000), 5000},
  };
  for (const auto& [what, actions, values, goal, h] : cases) {
    start_task(1, 2);
    for (const Effect& action : actions) add_action(action);
    set_numeric_goal(goal);
    EXPECT_EQ(dis_get_1P_and_H(state_of({}, values)), h) << what;
    // None of the goals holds at the start, so a plan must have a first step, and dis_gH is empty
    // just for dead ends.
    EXPECT_EQ(dis_gH.empty(), h == kDeadEnd) << what;
  }
}

TEST(RelaxedPlan, MeetsAGoalOnASumThroughItsParts) {
  start_task(1, 3);
  // Fluent 2 is the sum of fluent 0 and twice fluent 1, so it must not count as real.
  dis_gnum_real_fl_conn = 2;
  dis_gfl_conn[2].artificial = true;
  dis_gfl_conn[2].lnf = {{0, 1}, {1, 2}};
  add_action({.IN = {by(0, 1)}});
  add_action({.IN = {by(1, 1)}});
  set_numeric_goal(at_least(2, 6));
  // Both parts grow in each layer: the sum is 1 + 2 = 3 after the first and 2 + 4 = 6 after the
  // second, which takes two steps of each action.
  EXPECT_EQ(dis_get_1P(state_of({}, {0, 0})), 4);
  // Fluent 1 has no value and no action assigns one, so the sum has none either, even though 9
  // alone would exceed the bound.
  EXPECT_EQ(dis_get_1P(state_of({}, {9})), kDeadEnd);
}

TEST(RelaxedPlan, DeliveriesMayNotDriveMoreOftenThanTheirBound) {
  start_task(3);
  const int drive = add_action({.PC = {0}, .A = {1}}, "DRIVE");
  add_action({.PC = {1}, .A = {2}}, "UNLOAD");
  dis_gflogic_goal = {2};
  Brel.domain_class = DomainClass::Deliveries;
  dead = 1;
  EXPECT_EQ(dis_get_1P(state_of({0})), 2);
  // The drive already on the path and the one in the relaxed plan make two, above the bound of 1.
  dis_ops = {drive};
  EXPECT_EQ(dis_get_1P(state_of({0})), kDeadEnd);
}

TEST(TimedRelaxedPlan, MindsThePathTheWindowsAndTheDeadlines) {
  start_task(3, 1);
  const int arrive = add_action({.A = {0}, .duration = 10});
  add_action({.PC = {0}, .A = {1}, .IN = {by(0, 1)}, .duration = 2});  // closes at 5
  const int slow = add_action({.PC = {0}, .A = {1}, .duration = 3});   // opens at 20
  Brel.timed_initial_literals = true;
  // The hook receives an effect number. It matches the order of the actions above, since each has
  // one effect.
  timing_hooks.dis_find_ef_tif = [](int ef) { return ef == 1 ? Interval{0, 5} : Interval{ef == 2 ? 20.0 : 0.0}; };
  dis_gflogic_goal = {1};
  const dis_State state = state_of({0}, {0});

  EXPECT_EQ(dis_get_1P(state), 1);
  EXPECT_NEAR(makespan, 2, 0.01);

  // ARRIVE takes 10, so fact 0 comes too late for the window that closes at 5. The slow action
  // waits for 20 and ends at 20 + 3 = 23, which also misses the deadline of 22 set next.
  dis_ops = {arrive};
  EXPECT_EQ(dis_get_1P_and_A(state), 1);
  EXPECT_NEAR(makespan, 23, 0.01);
  EXPECT_THAT(dis_gA, ElementsAre(slow, arrive));

  within_deadlines = {{1, 22}};
  EXPECT_EQ(dis_get_1P(state), kDeadEnd);

  dis_gflogic_goal = {};
  set_numeric_goal(at_least(0, 1));
  EXPECT_EQ(dis_get_1P(state), kDeadEnd) << "an effect that missed its window raised a fluent";
}

TEST(Heuristic, GivesWayToTheSymmetryControl) {
  start_task(3);
  add_move(0, 1);
  const int kept = add_move(0, 2);
  dis_gflogic_goal = {1, 2};
  SymmLagrangian = true;
  symmetry_hooks.symm_constraint_eval = [](const dis_State&, int goal) { return 40 + goal; };
  symmetry_hooks.symm_op_constrained = [](std::vector<int>& ops) { ops.erase(ops.begin()); };
  // The goals are valued 41 and 42, and the result is the larger, not the sum. The other hook
  // edits the list of applicable operators in place, so the first one is gone.
  EXPECT_EQ(dis_get_1P_and_A(state_of({0})), 42);
  EXPECT_THAT(dis_gA, ElementsAre(kept));
}

TEST(Heuristic, RanksAllSuccessorsByTheGoalOrderedValue) {
  start_task(4);
  for (const int to : {1, 3, 2}) add_move(0, to);
  add_move(1, 2);
  Brel.domain_class = DomainClass::ConstrainedPipelines;
  model_hooks.evaluate_combine_qet = [](const dis_State& state) { return 9 - state.F.front(); };
  EXPECT_EQ(dis_get_1P_and_H(state_of({0})), 9);
  // A move deletes the fact it leaves, so the front fact of a successor is its target. Targets 1,
  // 3 and 2 get the values 8, 6 and 7, and the operators are listed from the lowest value up. The
  // fourth one does not apply in this state.
  EXPECT_THAT(dis_gH, ElementsAre(1, 2, 0));
}

class RandomTask {
 public:
  // The seed selects the features: even seeds have fluents, multiples of 3 measure the makespan,
  // and multiples of 4 also have increases.
  explicit RandomTask(unsigned seed) : random_(seed) {
    const bool numeric = seed % 2 == 0;
    start_task(kFacts, numeric ? kFluents : 0);
    makespan_mode = seed % 3 == 0;
    for (int op = 0; op < kOperators; ++op) {
      Effect effect{.PC = some_facts(1 + below(3)), .A = some_facts(1), .duration = amount()};
      // Repeating or extending an earlier effect's preconditions makes many effects share them.
      // below(op) is a valid effect number because each earlier action added one effect, and the
      // guard avoids a remainder by zero for the first.
      if (op > 0 && below(2) == 0) effect.PC = dis_gef_conn[below(op)].PC;
      if (op > 0 && below(2) == 0) push_unique(effect.PC, below(kFacts));
      if (op % 3 == 0) effect.PC = {0, 1, 2 + op % 2, 4 + below(kFacts - 4)};
      if (numeric && below(5) == 0) effect.f_PC = {at_least(below(kFluents), 3 * amount())};
      if (numeric && below(5) == 0) effect.AS = {by(below(kFluents), amount())};
      // Only AS has been filled so far, so the swap turns an assignment into an increase.
      if (seed % 4 == 0 && below(2) == 0) std::swap(effect.IN, effect.AS);
      add_action(effect);
    }
    dis_gflogic_goal = some_facts(2);
    dis_known_iga_list = some_facts(below(2));
  }

  dis_State some_state() { return state_of(some_facts(16), {amount(), amount()}); }

 private:
  static constexpr int kFacts = 40;
  static constexpr int kFluents = 4;
  static constexpr int kOperators = 140;

  // `end` must be positive. The output of mt19937 is fixed by the standard while that of the
  // library distributions is not, so a plain remainder keeps the sequence the same across
  // platforms.
  int below(int end) { return static_cast<int>(random_() % end); }
  float amount() { return static_cast<float>(below(100)) / 10; }

  std::vector<int> some_facts(int most) {
    std::vector<int> facts;
    while (most-- > 0) push_unique(facts, below(kFacts));
    return facts;
  }

  std::mt19937 random_;
};

TEST(Heuristic, GivesTheSameResultsOnceItHasFocusedOnTheGoals) {
  int num_solvable = 0;
  for (unsigned seed = 0; seed < 60; ++seed) {
    RandomTask task(seed);
    // One pass makes exactly this many evaluations, so the first pass uses up the count and the
    // second begins beyond it.
    std::vector<dis_State> states(GraphChoice::kEvaluationsBeforeFocus);
    for (dis_State& state : states) state = task.some_state();
    const auto evaluate_all = [&] {
      std::vector<std::tuple<int, std::vector<int>, std::vector<int>, float>> results;
      for (const dis_State& state : states) {
        const int h = dis_get_1P_and_H(state);
        num_solvable += h != kDeadEnd;
        // Dead ends are left out, so a state that became one in just one of the passes would
        // change the length of the list. The makespan is compared only where it is measured.
        if (h != kDeadEnd) results.emplace_back(h, dis_gH, relax_lused_O, makespan_mode ? makespan : 0);
      }
      return results;
    };
    const auto unfocused = evaluate_all();
    ASSERT_EQ(evaluate_all(), unfocused) << "seed " << seed;
  }
  // Without enough solvable states the comparison could pass on empty lists. Both passes add to
  // this count.
  EXPECT_GT(num_solvable, 1000);
}

}  // namespace
}  // namespace korvex::testing
