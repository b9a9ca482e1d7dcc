// The call set-up strategy, on a switchboard with two lines for three callers.
#include <string>

#include "harness/goals_at_start.h"
#include "partition/strategy_checks.h"

namespace korvex::testing {
namespace {

// A go holds one line from its start to its end, through busy, and a link holds none. Staffed and
// wired are asked for at the start alone, so a step may outlast its window. The desk parameters ?e
// to ?h appear in no condition or effect, and with front as the sole desk there is one go and one
// link for each caller.
constexpr const char* kSwitchboard = R"(
(define (domain switchboard) (:requirements :typing :fluents :durative-actions :timed-initial-literals)
  (:types caller desk) (:constants front - desk)
  (:predicates (waits ?c - caller) (rung ?c - caller) (through ?c - caller) (staffed ?d - desk) (wired ?d - desk)
               (ready) (open) (day) (t0) (t1) (t2) (t3) (t4))
  (:functions (busy) (lines))
  (:durative-action go :parameters (?c - caller ?d ?e - desk) :duration (= ?duration 10)
    :condition (and (at start (open)) (at start (waits ?c)) (at start (staffed ?d)) (at start (< (busy) (lines))))
    :effect (and (at start (increase (busy) 1)) (at end (decrease (busy) 1)) (at end (rung ?c))))
  (:durative-action link :parameters (?c - caller ?d ?e ?f ?g ?h - desk) :duration (= ?duration 5)
    :condition (and (at start (open)) (at start (rung ?c)) (at start (wired ?d)))
    :effect (at end (through ?c)))
  TIMELINE)
)";

// The same windows as with_windows("80"), made by actions: t0 to t4 pass a token along, so front
// is staffed from about 30 to 80 and wired from about 100 to 200. The four inner steps add up to
// 30 + 50 + 20 + 100 = 200, the length of the shift, and the last one does not ask for (day).
constexpr const char* kTimeline = R"(
  (:durative-action the_whole_day_shift :parameters () :duration (= ?duration 200) :condition (at start (ready))
    :effect (and (at start (not (ready))) (at start (open)) (at start (t0)) (at start (day)) (at end (not (day)))))
  (:durative-action before_staff :parameters () :duration (= ?duration 30)
    :condition (and (over all (t0)) (over all (day)))
    :effect (and (at end (t1)) (at end (not (t0))) (at end (staffed front))))
  (:durative-action while_staffed :parameters () :duration (= ?duration 50)
    :condition (and (over all (t1)) (over all (day)))
    :effect (and (at end (t2)) (at end (not (t1))) (at end (not (staffed front)))))
  (:durative-action before_wires :parameters () :duration (= ?duration 20)
    :condition (and (over all (t2)) (over all (day)))
    :effect (and (at end (t3)) (at end (not (t2))) (at end (wired front))))
  (:durative-action while_wired :parameters () :duration (= ?duration 100) :condition (over all (t3))
    :effect (and (at end (t4)) (at end (not (t3))) (at end (not (wired front)))))
)";

// An empty timeline still has to replace the placeholder, which would otherwise stay in the domain
// text. The extra goal joins the three calls in one conjunction.
Task switchboard(const std::string& facts, const std::string& timeline = "", const std::string& goal = "") {
  return {replaced(kSwitchboard, "TIMELINE", timeline),
          "(define (problem rush) (:domain switchboard) (:objects a b c - caller)"
          "(:init (waits a) (waits b) (waits c) (= (busy) 0) (= (lines) 2) " +
              facts + ") (:goal (and " + goal + " (through a) (through b) (through c))))"};
}

Task with_windows(const std::string& staff_leave) {
  return switchboard("(open) (at 30 (staffed front)) (at " + staff_leave +
                     " (not (staffed front))) (at 100 (wired front)) (at 200 (not (wired front)))");
}

TEST(CallSetup, StepsOverlapAsFarAsTheResourcesAllow) {
  // Two callers go from 0 to 10, the third from 10 to 20, and its link ends at 25.
  const Outcome outcome = solve(switchboard("(open) (staffed front) (wired front)"));
  ASSERT_TRUE(IsSolvedByStrategy(outcome));
  EXPECT_NEAR(*outcome.judged("makespan"), 25, 0.1);
}

TEST(CallSetup, StepsWaitForTheirWindows) {
  // The goes start at 30, 30 and 40, all before the staff leave at 80. The links wait for the
  // wires at 100 and, needing no line, run side by side until 105.
  const Outcome outcome = solve(with_windows("80"));
  ASSERT_TRUE(IsSolvedByStrategy(outcome));
  EXPECT_NEAR(*outcome.judged("makespan"), 105, 0.1);
}

TEST(CallSetup, AStepThatCanNeverStartLeavesNoPlan) {
  // Two goes can start at 30, but a line is free again at 40, after the staff have left at 35.
  EXPECT_TRUE(EndsWithoutPlan(solve(with_windows("35")), 0, "No plan found."));
}

TEST(CallSetup, ATimelineIsWrittenAroundTheCalls) {
  const Outcome outcome = solve(switchboard("(ready)", kTimeline, "(t4)"));
  ASSERT_TRUE(IsSolvedByStrategy(outcome));
  // Five timeline actions, three goes and three links. The goal (t4) forces the timeline to run to
  // its last step.
  EXPECT_EQ(outcome.header("NrActions"), 11);
}

TEST(CallSetup, ADomainThatBorrowsNothingIsSolvedGenerically) {
  const Task task = switchboard("(open) (staffed front) (wired front)");
  // Without the increase, busy never rises above 0, so the test against two lines holds back no
  // go.
  expect_solved_as_lookalike({replaced(task.domain, "(at start (increase (busy) 1))", ""), task.problem}, 7);
}

// A goal that holds from the start needs no strategy, and its plan file is the class's own.
TEST(CallSetup, AGoalThatHoldsFromTheStartIsSolvedByTheEmptyPlan) {
  for (const Task& task : {switchboard("(open) (staffed front) (wired front)"), with_windows("80"),
                           switchboard("(ready)", kTimeline, "(t4)")}) {
    expect_empty_plan_for_goals_at_start(DomainClass::CallSetup, task);
  }
}

}  // namespace
}  // namespace korvex::testing
