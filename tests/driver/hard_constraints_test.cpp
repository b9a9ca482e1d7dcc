// Small tasks whose hard constraints the general road has to plan for, not only check: each has a
// plan, and a road that only judges the constraints at the end loses it. Every plan is judged by the
// independent checker, constraints and all.
#include <string_view>

#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

using Constrained = NamedTask;

class HardConstraint : public ::testing::TestWithParam<Constrained> {};

TEST_P(HardConstraint, IsKeptByTheWrittenPlan) { EXPECT_TRUE(IsSolved(solve(GetParam().task))); }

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
                         row_name);

// Every paint spills, and a spill has to be mopped some time after.
const Task kSpills = {R"(
  (define (domain spills) (:requirements :strips :typing :negative-preconditions :constraints) (:types can)
   (:predicates (painted ?c - can) (spill) (mopped) (full ?c - can))
   (:action paint :parameters (?c - can) :precondition (full ?c)
    :effect (and (painted ?c) (not (full ?c)) (spill) (not (mopped))))
   (:action mop :parameters () :precondition (spill) :effect (and (mopped) (not (spill))))))",
                      R"(
  (define (problem spills-1) (:domain spills) (:objects red blue - can) (:init (full red) (full blue) (mopped))
   (:goal (and (painted red) (painted blue))) (:constraints (sometime-after (spill) (mopped)))))"};

// Neither the spill nor the airing belongs to a group of facts that could be a target, so only a
// stage after the goals airs the room.
const Task kSpillsWithoutTargets = {R"(
  (define (domain spills) (:requirements :strips :typing :negative-preconditions :constraints) (:types can)
   (:predicates (painted ?c - can) (spill) (aired))
   (:action paint :parameters (?c - can) :precondition (not (painted ?c)) :effect (and (painted ?c) (spill)))
   (:action air :parameters () :precondition (spill) :effect (aired))))",
                                    R"(
  (define (problem spills-2) (:domain spills) (:objects red blue - can) (:init)
   (:goal (and (painted red) (painted blue))) (:constraints (sometime-after (spill) (aired)))))"};

// The way to the goal passes `b`, which is neither a goal nor a target, and `e` has to come first.
const Task kDetour = {R"(
  (define (domain roads) (:requirements :strips :typing :constraints) (:types place)
   (:predicates (at ?p - place) (road ?a ?b - place))
   (:action go :parameters (?a ?b - place) :precondition (and (at ?a) (road ?a ?b))
    :effect (and (at ?b) (not (at ?a))))))",
                      R"(
  (define (problem detour) (:domain roads) (:objects a b c e - place)
   (:init (at a) (road a b) (road a e) (road e a) (road b c) (road c b))
   (:goal (at c)) (:constraints (sometime-before (at b) (at e)))))"};

INSTANTIATE_TEST_SUITE_P(OnTheWay, HardConstraint,
                         ::testing::Values(Constrained{"SometimeAfter", kSpills},
                                           Constrained{"SometimeAfterWithoutTargets", kSpillsWithoutTargets},
                                           Constrained{"SometimeBeforeOffTheGoal", kDetour}),
                         row_name);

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

// FIX needs the lamp lit throughout, so it runs inside LIGHT; only LIGHT changes the fuel that the
// invariant reads, so nothing holds FIX apart from it.
const Task kLamp = {R"(
  (define (domain lamp) (:requirements :strips :durative-actions :fluents :constraints)
   (:predicates (lit) (fixed)) (:functions (fuel) (oil))
   (:durative-action light :parameters () :duration (= ?duration 5) :condition (at start (>= (fuel) 1))
    :effect (and (at start (lit)) (at start (decrease (fuel) 1)) (at end (not (lit)))))
   (:durative-action fix :parameters () :duration (= ?duration 2)
    :condition (over all (lit)) :effect (at end (fixed)))))",
                    R"(
  (define (problem lamp-1) (:domain lamp) (:init (= (fuel) 3) (= (oil) 1)) (:goal (fixed))
   (:constraints (always (>= (fuel) 0)))))"};

Task with_constraints(const Task& task, std::string_view constraints) {
  return with_problem(task, "(always (>= (fuel) 0))", constraints);
}

// Each burn borrows two of the three units of fuel: two side by side would leave less than none.
// CHECK needs the job hot throughout, so it runs inside its burn.
const Task kBurns = {R"(
  (define (domain burns) (:requirements :typing :durative-actions :fluents :constraints) (:types job)
   (:predicates (hot ?j - job) (checked ?j - job)) (:functions (fuel))
   (:durative-action burn :parameters (?j - job) :duration (= ?duration 3) :condition (at start (>= (fuel) 0))
    :effect (and (at start (decrease (fuel) 2)) (at start (hot ?j)) (at end (not (hot ?j))) (at end (increase (fuel) 2))))
   (:durative-action check :parameters (?j - job) :duration (= ?duration 2)
    :condition (over all (hot ?j)) :effect (at end (checked ?j)))))",
                     R"(
  (define (problem burns-1) (:domain burns) (:objects a b - job) (:init (= (fuel) 3))
   (:goal (and (checked a) (checked b))) (:constraints (always (>= (fuel) 0)))))"};

INSTANTIATE_TEST_SUITE_P(
    Numeric, HardConstraint,
    ::testing::Values(
        Constrained{"AlwaysBelowABound", kReactor}, Constrained{"AlwaysAboveAndAStepInside", kLamp},
        Constrained{"AlwaysAboveAndAStepInsideChangedAtEnd",
                    with_domain(kLamp, "(at start (decrease (fuel) 1))", "(at end (decrease (fuel) 1))")},
        Constrained{"AlwaysBelowAndAStepInside", with_constraints(with_domain(kLamp, "(at start (decrease (fuel) 1))",
                                                                              "(at start (increase (fuel) 1))"),
                                                                  "(always (<= (fuel) 4))")},
        Constrained{"TwoOnOneFluentAndAStepInside",
                    with_constraints(kLamp, "(and (always (>= (fuel) 0)) (always (<= (fuel) 3)))")},
        Constrained{"TwoOnTwoFluentsChangedSideBySide",
                    with_constraints(with_domain(kLamp, "(at end (fixed))",
                                                 "(and (at end (fixed)) (at end (decrease (oil) 1)))"),
                                     "(and (always (>= (fuel) 0)) (always (>= (oil) 0)))")},
        Constrained{"OnASumAndAStepInside", with_constraints(kLamp, "(always (>= (+ (fuel) (oil)) 1))")},
        Constrained{"AlwaysAboveAndAnInstantStepInside",
                    with_problem(with_domain(kLamp, "(:predicates (lit) (fixed))",
                                             "(:predicates (lit) (fixed) (seen)) (:action look :parameters () "
                                             ":precondition (lit) :effect (seen))"),
                                 "(:goal (fixed))", "(:goal (and (fixed) (seen)))")},
        Constrained{"ChangersOneAfterTheOther", kBurns}),
    row_name);

}  // namespace
}  // namespace korvex::testing
