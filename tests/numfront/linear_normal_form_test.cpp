/*
 * Small tasks built by `counters` pass through ground_numeric, which fills global records that the
 * tests look up by operator and fluent name. Some tests read the stored form, where a comparison
 * becomes lower bounds on a fluent, on its MINUS- twin or on a weighted sum. Others apply
 * operators to states, evaluate the metric or run the whole solver. Grounding has to come before
 * the lookups, since they read what it leaves behind.
 */
#include "harness/numeric_task.h"
#include "numfront/metric.h"
#include "numsearch/successor.h"

namespace korvex::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// F, G and H start at 1, 2 and 3, and all of them can change.
Task counters(const std::string& actions, const std::string& goal_and_metric = "(:goal (p))") {
  return task_of(
      R"((:requirements :adl :fluents) (:predicates (p) (q)) (:functions (f) (g) (h) (level ?x))
      (:action step :parameters () :effect (and (p) (increase (f) 1) (increase (g) 1) (increase (h) 1))))" +
          actions,
      "(:objects a b) (:init (= (f) 1) (= (g) 2) (= (h) 3) (= (level a) 0) (= (level b) 0))" + goal_and_metric);
}

// BELOW reduces to 2F + 2 < G, that is G - 2F > 2, and with MINUS-F in place of -F the sum is G +
// 2 * MINUS-F. SAME has the same left side with the bound 7, so both conditions point to one sum.
// EXACT needs no sum: an equality becomes a bound on F and one on its twin.
TEST(LinearNormalForm, TurnsComparisonsIntoLowerBoundsOnSharedSums) {
  ground_numeric(counters(R"(
      (:action below :parameters () :precondition (< (/ (* 4 (+ (f) 1)) 2) (g)) :effect (q))
      (:action same :parameters () :precondition (>= (- (g) (* (f) 2)) 7) :effect (q))
      (:action exact :parameters () :precondition (= (f) 5) :effect (q)))"));
  const int f = fluent_named("F");
  const int twin = fluent_named("MINUS-F");
  // Sums are stored behind the real fluents, so the first one has this index, and a size of sum +
  // 1 shows that there is no second.
  const int sum = dis_gnum_real_fl_conn;
  ASSERT_EQ(dis_gfl_conn.size(), sum + 1U);
  EXPECT_THAT(dis_gfl_conn[sum].lnf, ElementsAre(LinearTerm{fluent_named("G"), 1}, LinearTerm{twin, 2}));
  EXPECT_THAT(first_effect_of("BELOW").f_PC, ElementsAre(NumericCondition{Comparator::Greater, sum, 2}));
  EXPECT_THAT(first_effect_of("SAME").f_PC, ElementsAre(NumericCondition{Comparator::GreaterEqual, sum, 7}));
  EXPECT_THAT(first_effect_of("EXACT").f_PC, ElementsAre(NumericCondition{Comparator::GreaterEqual, twin, -5},
                                                         NumericCondition{Comparator::GreaterEqual, f, 5}));
}

// Mirroring the change of F subtracts G, and mirroring that of G subtracts H.
TEST(LinearNormalForm, KeepsEveryTwinTheNegationOfItsFluent) {
  ground_numeric(counters(R"(
      (:action mix :parameters () :precondition (< (f) 100)
        :effect (and (increase (f) (* 3 (g))) (decrease (f) (g)) (decrease (f) 1) (assign (g) (- (h) (f))))))"));
  // Updates read the old state. From F, G, H = 1, 2, 3, MIX gives F = 1 + 6 - 2 - 1 = 4 and G = 3
  // - 1 = 2. STEP makes them 5, 3, 4, and the second MIX gives F = 5 + 9 - 3 - 1 = 10 and G = 4 -
  // 5 = -1.
  dis_State state = dis_ginitial_state;
  for (const char* op : {"MIX", "STEP", "MIX"}) {
    dis_State next;
    ASSERT_TRUE(dis_result_to_dest0(next, state, op_named(op)));
    state = next;
  }
  for (const auto& [name, value] : {std::pair<std::string, float>{"F", 10}, {"G", -1}, {"H", 4}}) {
    EXPECT_EQ(state.f_V[fluent_named(name)], value) << name;
    EXPECT_EQ(state.f_V.at(fluent_named("MINUS-" + name)), -value) << name;
  }
}

TEST(LinearNormalForm, DecidesComparisonsWhoseTermsCancel) {
  ground_numeric(counters(R"(
      (:action weak :parameters (?x ?y) :precondition (>= (level ?x) (level ?y))
        :effect (and (increase (level ?x) 1) (when (> (level ?x) (level ?y)) (q))))
      (:action strict :parameters (?x ?y) :precondition (> (level ?x) (level ?y)) :effect (q)))"));
  // With the same object twice the levels cancel. The precondition becomes 0 >= 0 and disappears,
  // while the condition 0 > 0 takes its effect with it, leaving one effect instead of two.
  EXPECT_THAT(first_effect_of("WEAK A A").f_PC, IsEmpty());
  EXPECT_EQ(gop_conn[op_named("WEAK A A")].E.size(), 1U);
  EXPECT_EQ(gop_conn[op_named("WEAK A B")].E.size(), 2U);
  // Here 0 > 0 is a precondition, so the operator itself is not created, and the lookup gives -1.
  EXPECT_EQ(op_named("STRICT A A"), -1);
  EXPECT_NE(op_named("STRICT A B"), -1);
}

TEST(LinearNormalForm, MergesEffectsAndForbidsContradictions) {
  ground_numeric(counters(R"(
      (:action merged :parameters () :effect (and (when (p) (and (q) (increase (f) 2))) (when (p) (increase (f) 1))))
      (:action clash :parameters () :effect (and (q) (when (p) (assign (f) 1)) (when (p) (assign (f) 2))))
      (:action guard :parameters () :precondition (> (/ (f) 0) 1) :effect (q))
      (:action divide :parameters () :effect (and (q) (assign (f) (/ (g) 0)))))"));
  // Both effects depend on P alone, so they become one effect that raises F by 2 + 1 = 3.
  EXPECT_EQ(gop_conn[op_named("MERGED")].E.size(), 1U);
  EXPECT_EQ(first_effect_of("MERGED").IN.at(0).c, 3);
  EXPECT_EQ(op_named("GUARD"), -1);

  dis_State with_p, next;
  ASSERT_TRUE(dis_result_to_dest0(with_p, dis_ginitial_state, op_named("STEP")));
  // The two assignments of CLASH collide where P holds, which is the case after STEP. In the
  // initial state neither of them fires, so the operator can be applied.
  EXPECT_TRUE(dis_result_to_dest0(next, dis_ginitial_state, op_named("CLASH")));
  EXPECT_FALSE(dis_result_to_dest0(next, with_p, op_named("CLASH")));
  EXPECT_FALSE(dis_result_to_dest0(next, with_p, op_named("DIVIDE")));
}

TEST(LinearNormalForm, EvaluatesBothPartsOfTheMetricAndTotalTimeOnce) {
  ground_numeric(counters("", R"((:goal (< (g) 9))
      (:metric maximize (+ (* 4 (total-time)) (- (+ (* 10 (f)) (* 3 (g))) (+ (* 2 (h)) 7)))))"));
  // Maximizing becomes minimizing the negated expression, -4 * total-time - 10F - 3G + 2H + 7. For
  // the initial state and a total time of 5 that is -20 - 10 - 6 + 6 + 7 = -23.
  EXPECT_EQ(dis_gtt, -4);
  EXPECT_EQ(metric_coefficient(fluent_named("F")), -10);
  EXPECT_EQ(metric_coefficient(fluent_named("G")), -3);
  EXPECT_EQ(linear_metric_value(dis_ginitial_state, 5), -(4 * 5 + 10 * 1 + 3 * 2 - 2 * 3 - 7));

  // Only the positive part counts, and G is there through its twin.
  EXPECT_TRUE(dis_goptimization_established);
  // STEP raises H, with coefficient 2, and lowers MINUS-G, with coefficient 3 because -3G equals 3
  // * MINUS-G. The -10 of F does not enter the cost.
  EXPECT_EQ(first_effect_of("STEP").cost, 2 - 3);
}

TEST(LinearNormalForm, DropsAMetricThatIsNotLinear) {
  const Outcome outcome = solve(counters("", "(:goal (p)) (:metric minimize (* (f) (g)))"));
  EXPECT_THAT(outcome.out, HasSubstr("metric is no linear expression"));
  EXPECT_TRUE(IsSolved(outcome));
}

}  // namespace
}  // namespace korvex::testing
