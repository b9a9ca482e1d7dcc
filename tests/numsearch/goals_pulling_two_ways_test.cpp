// Numeric goals that pull one fluent two ways: a state with more of it than one goal needs is not
// as good as one with just enough, since the moves that another goal asks for use up the surplus.
#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

// Three tanks in a ring, each pump moving 5. Four pumps from T1 to T2 and two from T2 to T3 leave
// T2 at 10 and T3 at 13; with fewer than four, T2 cannot pass 6 and stay below T3.
const Task kTanks = {R"(
  (define (domain tanks) (:requirements :strips :typing :fluents)
    (:types tank)
    (:predicates (pipe ?a ?b - tank))
    (:functions (level ?t - tank) (cap ?t - tank))
    (:action pump :parameters (?a ?b - tank)
      :precondition (and (pipe ?a ?b) (>= (level ?a) 5) (<= (+ (level ?b) 5) (cap ?b)))
      :effect (and (decrease (level ?a) 5) (increase (level ?b) 5)))))",
                     R"(
  (define (problem ring) (:domain tanks) (:objects t1 t2 t3 - tank)
    (:init (pipe t1 t2) (pipe t2 t3) (pipe t3 t1)
           (= (level t1) 40) (= (level t2) 0) (= (level t3) 3)
           (= (cap t1) 50) (= (cap t2) 20) (= (cap t3) 30))
    (:goal GOAL)))"};

TEST(GoalsPullingTwoWays, AreSolvedTogether) {
  for (const char* goal :
       {"(and (> (level t3) (level t2)) (> (level t2) 6))", "(and (>= (level t3) (+ (level t2) 1)) (> (level t2) 6))",
        "(and (> (- (level t3) (level t2)) 0) (= (level t2) 10))"}) {
    const Outcome outcome = solve(with_problem(kTanks, "GOAL", goal));
    EXPECT_TRUE(IsSolved(outcome)) << goal;
  }
}

}  // namespace
}  // namespace korvex::testing
