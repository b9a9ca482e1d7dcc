// Small tasks whose hard constraints the general road has to plan for, not only check: each has a
// plan, and a road that only judges the constraints at the end loses it. Every plan is judged by the
// independent checker, constraints and all.
#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

struct Constrained {
  const char* name;
  Task task;
};

void PrintTo(const Constrained& task, std::ostream* out) { *out << task.name; }

class HardConstraint : public ::testing::TestWithParam<Constrained> {};

TEST_P(HardConstraint, IsKeptByTheWrittenPlan) { EXPECT_TRUE(IsSolved(solve(GetParam().task))); }

std::string case_name(const ::testing::TestParamInfo<Constrained>& info) { return info.param.name; }

// Two robots cross the same cell. Each move leaves its cell at its start and arrives at its end, so
// two moves side by side put both robots in the cell at once, or one of them twice.
const Task kCrossing = {R"(
  (define (domain grid) (:requirements :typing :durative-actions :fluents :constraints) (:types robot cell)
   (:predicates (at ?r - robot ?c - cell) (link ?a ?b - cell))
   (:functions (length ?a ?b - cell))
   (:durative-action move :parameters (?r - robot ?a ?b - cell) :duration (= ?duration (length ?a ?b))
    :condition (and (at start (at ?r ?a)) (over all (link ?a ?b)))
    :effect (and (at start (not (at ?r ?a))) (at end (at ?r ?b))))))",
                        R"(
  (define (problem cross) (:domain grid) (:objects r1 r2 - robot w e n s c - cell)
   (:init (at r1 w) (at r2 n) (link w c) (link c e) (link n c) (link c s)
    (= (length w c) 1) (= (length c e) 1) (= (length n c) 1) (= (length c s) 1))
   (:goal (and (at r1 e) (at r2 s))) (:constraints (always (not (and (at r1 c) (at r2 c)))))))"};

// The second robot takes three times as long to reach the cell: side by side, the cell would be
// taken, left empty and taken again.
const Task kCrossingOnce =
    with_problem(with_problem(kCrossing, "(= (length n c) 1)", "(= (length n c) 3)"),
                 "(always (not (and (at r1 c) (at r2 c))))", "(at-most-once (or (at r1 c) (at r2 c)))");

INSTANTIATE_TEST_SUITE_P(SideBySide, HardConstraint,
                         ::testing::Values(Constrained{"Always", kCrossing}, Constrained{"AtMostOnce", kCrossingOnce}),
                         case_name);

// Each generation heats the reactor by 60, so it has to cool four times in between, and every
// cooled state looks no better to the preconditions than the hot one.
const Task kReactor = {R"(
  (define (domain reactor) (:requirements :strips :fluents :constraints)
   (:predicates (made ?n)) (:functions (temp)) (:constants one two)
   (:action generate-one :parameters () :precondition (and) :effect (and (made one) (increase (temp) 60)))
   (:action generate-two :parameters () :precondition (made one) :effect (and (made two) (increase (temp) 60)))
   (:action cool :parameters () :precondition (>= (temp) 10) :effect (decrease (temp) 10))
   (:constraints (always (<= (temp) 100)))))",
                       "(define (problem reactor-1) (:domain reactor) (:init (= (temp) 20)) (:goal (made two)))"};

INSTANTIATE_TEST_SUITE_P(Numeric, HardConstraint, ::testing::Values(Constrained{"AlwaysBelowABound", kReactor}),
                         case_name);

}  // namespace
}  // namespace korvex::testing
