// The first road on a domain whose time windows are compiled into a timeline: the empty plan for a
// goal that holds from the start, and the timeline for a goal that only it reaches.
#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

using ::testing::Not;

// A plane taxis between named places while the tower is manned. The tower's shift is the wrapper,
// the last action, and it encloses the chain of the hand-over and the closing up.
const Task kTarmac = {R"(
  (define (domain tarmac)
    (:requirements :typing :durative-actions)
    (:types plane place)
    (:constants apron runway - place)
    (:predicates (at ?p - plane ?x - place) (blocked ?x - place) (airborne ?p - plane)
                 (tower_is_manned) (shift_pending) (day_shift) (night_shift) (shift_done))
    (:durative-action taxi-from-the-apron-to-the-runway-along-the-main-taxiway
      :parameters (?p - plane) :duration (= ?duration 4)
      :condition (and (at start (at ?p apron)) (at start (tower_is_manned)))
      :effect (and (at start (not (at ?p apron))) (at end (at ?p runway)) (at end (blocked runway))))
    (:durative-action depart
      :parameters (?p - plane) :duration (= ?duration 2)
      :condition (and (at start (at ?p runway)) (at start (tower_is_manned)))
      :effect (and (at start (not (at ?p runway))) (at end (airborne ?p)) (at end (not (blocked runway)))))
    (:durative-action hand-over
      :parameters () :duration (= ?duration 20)
      :condition (over all (day_shift))
      :effect (and (at end (not (day_shift))) (at end (night_shift))))
    (:durative-action close-up
      :parameters () :duration (= ?duration 10)
      :condition (over all (night_shift))
      :effect (and (at end (not (night_shift))) (at end (shift_done))))
    (:durative-action tower-shift
      :parameters () :duration (= ?duration 30)
      :condition (at start (shift_pending))
      :effect (and (at start (not (shift_pending))) (at start (tower_is_manned)) (at start (day_shift))
                   (at end (not (tower_is_manned)))))))",
                      R"(
  (define (problem one) (:domain tarmac) (:objects jet - plane)
    (:init (at jet apron) (shift_pending))
    (:goal (shift_done))
    (:metric minimize (total-time))))"};

TEST(TaxiingTimeline, WritesTheTimelineOnlyForAGoalThatNeedsIt) {
  const struct {
    const char* goal;
    double steps;
  } cases[] = {{"(and)", 0}, {"(shift_done)", 3}};
  for (const auto& [goal, steps] : cases) {
    const Outcome outcome = solve(with_problem(kTarmac, "(shift_done)", goal), {"-info_search", "1"});
    EXPECT_THAT(outcome.out, HasSubstr("The task is of class 105.")) << goal;
    EXPECT_THAT(outcome.out, Not(HasSubstr("only resembles"))) << goal;
    EXPECT_TRUE(IsSolved(outcome)) << goal;
    EXPECT_EQ(outcome.judged("steps"), steps) << goal;
  }
}

}  // namespace
}  // namespace korvex::testing
