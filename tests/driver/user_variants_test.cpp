// Tasks written as users write them once a first example works: the same fact taken away by more
// than one literal, a domain kept in the problem's file, and the like. Each has a plan, which the
// independent checker judges, or a message that says what is wrong with the files.
#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

using Variant = NamedTask;

class UserVariant : public ::testing::TestWithParam<Variant> {};

TEST_P(UserVariant, IsSolved) { EXPECT_TRUE(IsSolved(solve(GetParam().task))); }

// The start gives g, and literals take it away more than once: a step that adds g is undone by
// every later one, so MAKE has to end after the last of them that comes before the fact is read.
const Task kTakenAwayTwice = {R"(
  (define (domain undone) (:requirements :strips :durative-actions :timed-initial-literals) (:predicates (g) (h))
   (:durative-action make :parameters () :duration (= ?duration 1) :condition () :effect (at end (g)))
   (:durative-action need :parameters () :duration (= ?duration 1) :condition (at start (g)) :effect (at end (h)))))",
                              R"((define (problem undone1) (:domain undone)
                                   (:init (g) (at 5 (not (g))) (at 7 (not (g)))) (:goal (g))))"};

const Task kUsedAfterTwoTakings = {R"(
  (define (domain reused) (:requirements :strips :durative-actions :timed-initial-literals) (:predicates (g) (r) (done))
   (:durative-action make :parameters () :duration (= ?duration 1) :condition () :effect (at end (g)))
   (:durative-action use :parameters () :duration (= ?duration 1)
    :condition (and (at start (g)) (at start (r))) :effect (at end (done)))))",
                                   R"((define (problem reused1) (:domain reused)
                                        (:init (g) (at 5 (not (g))) (at 5.5 (not (g))) (at 6 (r))) (:goal (done))))"};

INSTANTIATE_TEST_SUITE_P(TimedLiterals, UserVariant,
                         ::testing::Values(Variant{"GoalTakenAwayTwice", kTakenAwayTwice},
                                           Variant{"GoalTakenAwayTwiceInstantly",
                                                   {R"(
  (define (domain undone) (:requirements :strips :timed-initial-literals) (:predicates (g))
   (:action make :parameters () :precondition () :effect (g))))",
                                                    kTakenAwayTwice.problem}},
                                           Variant{"UsedAfterTwoTakings", kUsedAfterTwoTakings},
                                           Variant{"UsedAfterTwoTakingsListedLate",
                                                   with_problem(kUsedAfterTwoTakings,
                                                                "(at 5 (not (g))) (at 5.5 (not (g))) (at 6 (r))",
                                                                "(at 6 (r)) (at 5.5 (not (g))) (at 5 (not (g)))")}),
                         row_name);

// A box has to reach the inn by road.
const Task kBoxes = {R"((define (domain boxes) (:requirements :strips :typing) (:types box place)
(:predicates (at ?b - box ?p - place) (road ?from ?to - place))
(:action move :parameters (?b - box ?from ?to - place)
 :precondition (and (at ?b ?from) (road ?from ?to)) :effect (and (at ?b ?to) (not (at ?b ?from))))))",
                     R"((define (problem boxes1) (:domain boxes) (:objects b - box home inn - place)
(:init (at b home) (road home inn)) (:goal (at b inn))))"};

using Refusal = TaskWithMessage;

class RefusedVariant : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedVariant, SaysWhatTheFileHolds) {
  EXPECT_TRUE(EndsWithoutPlan(solve(GetParam().task), 1, GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    ProblemFiles, RefusedVariant,
    ::testing::Values(Refusal{"DomainBeforeTheProblem",
                              {kBoxes.domain, kBoxes.domain + kBoxes.problem},
                              "problem.pddl: the file defines a domain, where a problem was expected"},
                      Refusal{"DomainInPlaceOfTheProblem",
                              {kBoxes.domain, kBoxes.domain},
                              "problem.pddl: the file defines a domain, where a problem was expected"},
                      Refusal{"DomainAfterTheProblem",
                              {kBoxes.domain, kBoxes.problem + kBoxes.domain},
                              "problem.pddl: the file defines a domain as well as the problem"}),
    row_name);

}  // namespace
}  // namespace korvex::testing
