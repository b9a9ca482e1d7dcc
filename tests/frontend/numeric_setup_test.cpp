// The time points, numbers, durations and costs that the first road gives its ground actions.
#include "frontend/connectivity.h"
#include "frontend/effect_views.h"
#include "frontend/numeric/composite_vars.h"
#include "frontend/numeric/interference.h"
#include "frontend/state.h"
#include "harness/first_road.h"

namespace korvex::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The spare tank has a rate but no level. Its level is left out on purpose, because one test
// counts on actions that touch it being dropped. The rates appear in no effect as a target, while
// level, spent and mark do.
const Task kPumps = {R"(
  (define (domain pumps) (:requirements :typing :durative-actions :negative-preconditions :fluents)
    (:types tank)
    (:predicates (open ?t - tank) (powered) (busy) (done ?t - tank))
    (:functions (level ?t - tank) (rate ?t - tank) (spent) (mark))
    (:durative-action pump-water-into-the-tank :parameters (?t - tank) :duration (= ?duration (/ 4.001 (rate ?t)))
      :condition (and (at start (powered)) (over all (and (powered) (not (open ?t)))) (at end (powered))
                      (at start (not (busy))) (at start (> (rate ?t) 0)))
      :effect (and (at start (and (busy) (done ?t))) (at end (not (busy))) (at end (done ?t))
                   (at end (increase (level ?t) (rate ?t))) (at end (increase (spent) 3))))
    (:durative-action drain-water-from-the-tank :parameters (?t - tank) :duration (= ?duration (level ?t))
      :condition (over all (>= (level ?t) 2))
      :effect (and (at start (open ?t)) (at start (not (powered))) (at end (decrease (level ?t) 2))))
    (:durative-action note-the-level-of-the-tank :parameters (?t - tank) :duration (= ?duration 0)
      :condition (and) :effect (at start (assign (mark) (- (level ?t)))))))",
                     R"(
  (define (problem one) (:domain pumps) (:objects main spare - tank)
    (:init (powered) (= (level main) 1) (= (rate main) 2) (= (rate spare) 1) (= (spent) 0))
    (:goal (< (level main) 0.5))
    (:metric minimize (+ (* 2 (total-time)) (spent)))))"};

// The tests use these operator numbers directly as indices into gef_conn, so they rely on both
// numberings agreeing for this task.
class NumericSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    Brel.search_mode = SearchMode::Local;
    // A fatal assertion inside the helper only returns from the helper. The wrapper ends SetUp as
    // well, so the lookups below do not run on tables that were never prepared.
    ASSERT_NO_FATAL_FAILURE(load_first_road(kPumps));
    pump = op_named("PUMP-WATER-INTO-THE-TANK MAIN");
    drain = op_named("DRAIN-WATER-FROM-THE-TANK MAIN");
    note = op_named("NOTE-THE-LEVEL-OF-THE-TANK MAIN");
  }

  int pump = -1;
  int drain = -1;
  int note = -1;
};

TEST_F(NumericSetup, KeepsAFactAtEveryTimePointThatNamesIt) {
  const EfConn& action = gef_conn[pump];
  // The "#" is the comparison (> (rate ?t) 0), which shares the list with the facts as a negative
  // entry.
  EXPECT_THAT(fact_names(action.pcs_start), UnorderedElementsAre("POWERED()", "NOT-BUSY()", "#"));
  EXPECT_THAT(fact_names(action.special.pcs_overall), ElementsAre("POWERED()", "NOT-OPEN(MAIN)"));
  EXPECT_THAT(fact_names(action.special.pcs_end), ElementsAre("POWERED()"));
  EXPECT_THAT(fact_names(action.special.adds_start), ElementsAre("BUSY()", "DONE(MAIN)"));
  EXPECT_THAT(fact_names(action.special.dels_start), ElementsAre("NOT-BUSY()"));
  // The two "#" entries are the increases of level and spent. DONE(MAIN) is added at the start and
  // at the end, and stays in both lists.
  EXPECT_THAT(fact_names(action.adds_end), UnorderedElementsAre("NOT-BUSY()", "DONE(MAIN)", "#", "#"));
  EXPECT_THAT(fact_names(action.dels_end), ElementsAre("BUSY()"));
}

TEST_F(NumericSetup, FlattenedViewListsEachFactOnceAndCanBeUndone) {
  // This must be a copy, since the calls below rewrite the table entry that it is compared with at
  // the end.
  const EfConn durative = gef_conn[pump];
  save_vask_gef_conn();
  strips_gef_conn();
  load_qet_gef_conn();
  // POWERED() is required at three time points but is listed once here, the over-all
  // NOT-OPEN(MAIN) has moved in, and the numeric entry is gone.
  EXPECT_THAT(fact_names(gef_conn[pump].pcs_start), UnorderedElementsAre("POWERED()", "NOT-BUSY()", "NOT-OPEN(MAIN)"));
  // Its end takes BUSY away again, and no other step needs it, so the one step leaves it false.
  EXPECT_THAT(fact_names(gef_conn[pump].adds_end), UnorderedElementsAre("NOT-BUSY()", "DONE(MAIN)"));
  EXPECT_THAT(gef_conn[pump].special.adds_start, IsEmpty());
  const int busy = fact_named("BUSY()");
  // The reverse table from facts to actions has to follow the flattened view too, and come back
  // with the restore.
  EXPECT_FALSE(contains(gft_conn[busy].add_by, pump));
  load_vask_gef_conn();
  EXPECT_EQ(gef_conn[pump].pcs_start, durative.pcs_start);
  EXPECT_EQ(gef_conn[pump].special.adds_start, durative.special.adds_start);
  EXPECT_TRUE(contains(gft_conn[busy].add_by, pump));
}

TEST_F(NumericSetup, TakesDurationsCostsAndWeightsFromTheTask) {
  EXPECT_EQ(gef_conn[pump].duration, 2.0F);  // 2.0005 lies just below the half in single precision
  // The task gives this action a duration of 0, which is raised to the minimum.
  EXPECT_EQ(gef_conn[note].duration, kMinDuration);
  // The pump's duration reads only the rate, which no action changes, so it is a constant. The
  // drain's duration reads the level, which actions do change.
  EXPECT_FALSE(gef_conn[pump].has_duration_var());
  EXPECT_TRUE(gef_conn[drain].has_duration_var());
  EXPECT_EQ(gef_conn[pump].cost, 3.0F);
  // The drain has no effect on spent, yet its expected cost is 0.1 and not 0.
  EXPECT_EQ(gef_conn[drain].cost, 0.1F);
  EXPECT_EQ(Brel.weight_time, 2.0F);
  EXPECT_EQ(Brel.weight_cost, 1.0F);
}

TEST_F(NumericSetup, LeavesOutActionsThatReadAFluentWithoutAValue) {
  // Three schemas over two tanks give six candidates. Only the three for main remain.
  EXPECT_EQ(size_of(gop_conn), 3);
  // This action's one effect is a numeric assignment at its start, so nothing of its own is left
  // for the end list.
  EXPECT_THAT(fact_names(gef_conn[note].adds_end), ElementsAre("DUMMYPRED()"));
}

TEST_F(NumericSetup, FoldsOnlyWhatNoActionChanges) {
  // A numeric entry is the negated index of its record in gcomp_var, so the minus sign recovers
  // the index. Taking back() relies on the comparison standing last in the list.
  const int has_rate = -gef_conn[pump].pcs_start.back();
  EXPECT_EQ(gcomp_var[has_rate].op, NumOp::FixNumber);
  // The rate of main is 2 and never changes, so the test for a rate above 0 becomes the fixed
  // value 1, for true.
  EXPECT_EQ(gcomp_var_value[has_rate], 1.0F);
  ASSERT_THAT(fact_names(ggoal_state.F), ElementsAre("#"));
  EXPECT_EQ(gcomp_var[-ggoal_state.F[0]].op, NumOp::Less);
}

TEST_F(NumericSetup, FindsWhoReadsAFluentAndWhoRepairsAComparison) {
  // The level starts at 1, so the goal of a level below 0.5 is false, and only the drain lowers
  // it. The drain's own condition, a level of at least 2, is false as well, and there the pump
  // helps.
  EXPECT_THAT(create_neighborhood_for_compvar(ggoal_state.F[0], gcomp_var_value), ElementsAre(drain));
  EXPECT_THAT(create_neighborhood_for_compvar(gef_conn[drain].special.pcs_overall[0], gcomp_var_value),
              ElementsAre(pump));

  // This fills the bit sets that the checks below read, so it has to come first.
  set_lvals_and_rvals();
  EXPECT_TRUE(intersects(lstar_vals[pump], tested_vars[drain]));
  EXPECT_TRUE(intersects(l_vals[drain], r_vals[note]));
  // The pump writes level and spent. It reads nothing that can change, as its increases are by the
  // fixed rate and by 3.
  EXPECT_EQ(count_bits(l_vals[pump]), 2);
  EXPECT_EQ(count_bits(r_vals[pump]), 0);
}

}  // namespace
}  // namespace korvex::testing
