// Small durative tasks, some with timed literals, each of which has a plan that the program once
// missed: it said that no plan will solve the task, or that it found none. Each is run through the
// real program and its plan judged by the independent checker.
#include <string>

#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

using Solvable = NamedTask;

class SolvableTask : public ::testing::TestWithParam<Solvable> {};

TEST_P(SolvableTask, IsSolved) { EXPECT_TRUE(IsSolved(solve(GetParam().task))); }

// SWAP needs p at its start and its absence at its end, which its own start gives: the two
// conditions name different moments, so they do not contradict each other.
const Task kOwnStartGivesTheEndsNegation = {R"(
  (define (domain swap) (:requirements :strips :durative-actions :negative-preconditions) (:predicates (p) (q))
   (:durative-action swap :parameters () :duration (= ?duration 3)
    :condition (and (at start (p)) (at end (not (p)))) :effect (and (at start (not (p))) (at end (q))))))",
                                            "(define (problem swap1) (:domain swap) (:init (p)) (:goal (q)))"};

// Where one moment adds and deletes a fact the add wins: RENEW's start leaves q true, as its end
// and its invariant need.
const Task kAddWinsAtTheStart = {R"(
  (define (domain renew) (:requirements :strips :durative-actions) (:predicates (p) (q))
   (:durative-action renew :parameters () :duration (= ?duration 1)
    :condition (over all (q)) :effect (and (at start (q)) (at start (not (q))) (at end (p))))))",
                                 "(define (problem renew1) (:domain renew) (:init) (:goal (p)))"};

// A random task whose one plan starts the action that needs ph1 at its start and not at its end.
const Task kRandomTemporal = {R"(
  (define (domain dom-temporal-90046)
   (:requirements :strips :typing :durative-actions :timed-initial-literals :negative-preconditions)
   (:types trz0 - object tof1 - trz0 tcozn2 - tof1)
   (:predicates (praqy0 ?a0 - tcozn2) (ph1) (pqkqb2 ?a0 - trz0 ?a1 - trz0) (pyk3))
   (:durative-action dae0 :parameters (?x0 - tof1 ?x1 - tof1 ?x2 - tof1) :duration (= ?duration 5)
    :condition (and (at start (pqkqb2 ?x2 ?x2)) (at start (not (ph1))) (at end (pqkqb2 ?x2 ?x2)))
    :effect (and (at end (not (pyk3))) (at end (not (pyk3)))))
   (:durative-action dasy1 :parameters (?x0 - trz0 ?x1 - tcozn2) :duration (= ?duration 1.5)
    :condition (and (over all (pyk3)) (at end (pyk3)))
    :effect (and (at start (pqkqb2 ?x1 ?x1)) (at end (ph1)) (at end (pyk3))))
   (:durative-action daktdfdc2 :parameters (?x0 - trz0 ?x1 - trz0 ?x2 - tcozn2) :duration (= ?duration 10)
    :condition (and) :effect (and (at end (pyk3))))
   (:durative-action daxgcyy3 :parameters (?x0 - tof1 ?x1 - tof1) :duration (= ?duration 3)
    :condition (and (at start (ph1)) (at start (ph1)) (over all (pqkqb2 ?x0 ?x1)) (at end (not (ph1))))
    :effect (and (at start (not (ph1))) (at start (not (pyk3))) (at end (not (pyk3))) (at end (not (ph1)))))))",
                              R"(
  (define (problem prob-temporal-90046) (:domain dom-temporal-90046) (:objects o0 - tof1 o1 - trz0 o2 - tcozn2)
   (:init (ph1) (pqkqb2 o0 o0) (pqkqb2 o1 o2) (pqkqb2 o2 o1) (pqkqb2 o2 o2) (at 0.7 (pyk3)) (at 8.4 (pyk3)))
   (:goal (and (pyk3) (not (ph1))))))"};

// FAST's start leaves q true, so it cannot have the absence of q throughout; SLOW is the way.
const Task kTwinDeleteWins = {R"(
  (define (domain twin) (:requirements :strips :durative-actions :negative-preconditions) (:predicates (q) (r) (done))
   (:durative-action fast :parameters () :duration (= ?duration 1)
    :condition (over all (not (q))) :effect (and (at start (not (q))) (at start (q)) (at end (done))))
   (:durative-action prepare :parameters () :duration (= ?duration 1) :condition () :effect (at end (r)))
   (:durative-action slow :parameters () :duration (= ?duration 1)
    :condition (and (at start (r)) (at start (not (q)))) :effect (at end (done)))))",
                              "(define (problem twin1) (:domain twin) (:init) (:goal (done)))"};

INSTANTIATE_TEST_SUITE_P(OwnConditions, SolvableTask,
                         ::testing::Values(Solvable{"AtStartFactAtEndNegation", kOwnStartGivesTheEndsNegation},
                                           Solvable{"AtStartNegationAtEndFact",
                                                    {R"(
  (define (domain swap) (:requirements :strips :durative-actions :negative-preconditions) (:predicates (p) (q))
   (:durative-action swap :parameters () :duration (= ?duration 3)
    :condition (and (at start (not (p))) (at end (p))) :effect (and (at start (p)) (at end (q))))))",
                                                     "(define (problem swap1) (:domain swap) (:init) (:goal (q)))"}},
                                           Solvable{"AddWinsForAnInvariant", kAddWinsAtTheStart},
                                           Solvable{"AddWinsForAnEndCondition",
                                                    with_domain(kAddWinsAtTheStart, "(over all (q))", "(at end (q))")},
                                           Solvable{"AddWinsForAFactWithANegation",
                                                    with_domain(with_domain(kAddWinsAtTheStart, "(over all (q))",
                                                                            "(and (at start (not (q))) (at end (q)))"),
                                                                ":strips", ":strips :negative-preconditions")},
                                           Solvable{"TwinDeleteWins", kTwinDeleteWins},
                                           Solvable{"RandomTemporal", kRandomTemporal}),
                         row_name);

// Tasks with a plan that a search of steps one after another cannot find: LONG takes away at its
// start what it needs at its end, and RESTORE has to give it back while LONG runs. A run may find
// no plan, but it never says that no plan exists.
struct HasAPlan {
  const char* name;
  Task task;
  Words options = {};
  const char* plan_file = "plan.txt";
};

void PrintTo(const HasAPlan& task, std::ostream* out) { *out << task.name; }

class NeedsAnActionInside : public ::testing::TestWithParam<HasAPlan> {};

TEST_P(NeedsAnActionInside, IsNeverCalledUnsolvable) {
  const HasAPlan& task = GetParam();
  EXPECT_TRUE(IsSolvedOrNotFound(Workspace(task.task).solve(task.options, task.plan_file)));
}

const Task kRestoredInside = {R"(
  (define (domain inside) (:requirements :strips :durative-actions) (:predicates (p) (q))
   (:durative-action long :parameters () :duration (= ?duration 10)
    :condition (at end (p)) :effect (and (at start (not (p))) (at end (q))))
   (:durative-action restore :parameters () :duration (= ?duration 1) :condition () :effect (at end (p)))))",
                              "(define (problem inside1) (:domain inside) (:init (p)) (:goal (q)))"};

// The same on the first road, whose best-first search takes any domain with one parameter for
// each action and long names.
const Task kRestoredInsideFirstRoad = {R"(
  (define (domain inside) (:requirements :strips :typing :durative-actions) (:types t) (:constants k - t)
   (:predicates (p ?x - t) (q ?x - t))
   (:durative-action take-the-long-way-round :parameters (?x - t) :duration (= ?duration 10)
    :condition (at end (p ?x)) :effect (and (at start (not (p ?x))) (at end (q ?x))))
   (:durative-action restore-what-was-taken :parameters (?x - t) :duration (= ?duration 1)
    :condition () :effect (at end (p ?x)))))",
                                       "(define (problem inside1) (:domain inside) (:init (p k)) (:goal (q k)))"};

INSTANTIATE_TEST_SUITE_P(OwnConditions, NeedsAnActionInside,
                         ::testing::Values(HasAPlan{"GeneralRoad", kRestoredInside},
                                           HasAPlan{"FirstRoad",
                                                    kRestoredInsideFirstRoad,
                                                    {"-onlybestfirst"},
                                                    "plan_bestfirst_problem.pddl.SOL"}),
                         [](const ::testing::TestParamInfo<HasAPlan>& info) { return std::string(info.param.name); });

// The start gives g until a literal takes it away, and USE can start only once another literal has
// given it r: MAKE has to give g again after the first literal.
const Task kStartFactTakenAwayBeforeItsUse = {R"(
  (define (domain reused) (:requirements :strips :durative-actions :timed-initial-literals) (:predicates (g) (r) (done))
   (:durative-action make :parameters () :duration (= ?duration 1) :condition () :effect (at end (g)))
   (:durative-action use :parameters () :duration (= ?duration 1)
    :condition (and (at start (g)) (at start (r))) :effect (at end (done)))))",
                                              R"((define (problem reused1) (:domain reused)
                                                   (:init (g) (at 5 (not (g))) (at 6 (r))) (:goal (done))))"};

const Task kInstantStartFactTakenAwayBeforeItsUse = {R"(
  (define (domain reused) (:requirements :strips :timed-initial-literals) (:predicates (g) (r) (done))
   (:action make :parameters () :precondition () :effect (g))
   (:action use :parameters () :precondition (and (g) (r)) :effect (done))))",
                                                     kStartFactTakenAwayBeforeItsUse.problem};

// The start gives the goal until a literal takes it away for good, and NEED, which the plan does
// not have to use, reads it at its start.
const Task kStartGoalTakenAwayWhileNeeded = {R"(
  (define (domain undone) (:requirements :strips :durative-actions :timed-initial-literals) (:predicates (g) (h))
   (:durative-action make :parameters () :duration (= ?duration 1) :condition () :effect (at end (g)))
   (:durative-action need :parameters () :duration (= ?duration 1) :condition (at start (g)) :effect (at end (h)))))",
                                             R"((define (problem undone1) (:domain undone)
                                                  (:init (g) (at 5 (not (g)))) (:goal (g))))"};

// The literals at other times than in the task above.
Task taken_and_given_at(const Task& task, const std::string& taken, const std::string& given) {
  return with_problem(task, "(at 5 (not (g))) (at 6 (r))", "(at " + taken + " (not (g))) (at " + given + " (r))");
}

Task with_longer_make(const Task& task) {
  return with_domain(task, "(= ?duration 1) :condition () :effect (at end (g))",
                     "(= ?duration 2) :condition () :effect (at end (g))");
}

Task used_throughout(const Task& task) { return with_domain(task, "(at start (g))", "(over all (g))"); }

// USE needs, besides g, what PREPARE gives only after the literal has taken g away.
const Task kStartFactTakenAwayWhilePrepared = {R"(
  (define (domain prepared) (:requirements :strips :durative-actions :timed-initial-literals)
   (:predicates (g) (ready) (done))
   (:durative-action make :parameters () :duration (= ?duration 1) :condition () :effect (at end (g)))
   (:durative-action prepare :parameters () :duration (= ?duration 1) :condition () :effect (at end (ready)))
   (:durative-action use :parameters () :duration (= ?duration 1)
    :condition (and (at start (g)) (at start (ready))) :effect (at end (done)))))",
                                               R"((define (problem prepared1) (:domain prepared)
                                                    (:init (g) (at 0.5 (not (g)))) (:goal (done))))"};

// Two facts of the start are taken away, each before its own adder could end.
const Task kTwoStartFactsTakenAway = {R"(
  (define (domain two) (:requirements :strips :durative-actions :timed-initial-literals) (:predicates (g) (h) (r) (done))
   (:durative-action make-g :parameters () :duration (= ?duration 1) :condition () :effect (at end (g)))
   (:durative-action make-h :parameters () :duration (= ?duration 2) :condition () :effect (at end (h)))
   (:durative-action use :parameters () :duration (= ?duration 1)
    :condition (and (at start (g)) (over all (h)) (at start (r))) :effect (at end (done)))))",
                                      R"((define (problem two1) (:domain two)
                                           (:init (g) (h) (at 0.5 (not (g))) (at 0.7 (not (h))) (at 0.6 (r)))
                                           (:goal (done))))"};

// EARLY uses the start's g before the literal takes it away, USE the g that MAKE gives again.
const Task kStartFactUsedBeforeAndAfterItsLiteral = {R"(
  (define (domain twice) (:requirements :strips :durative-actions :timed-initial-literals) (:predicates (g) (r) (done) (seen))
   (:durative-action make :parameters () :duration (= ?duration 1) :condition () :effect (at end (g)))
   (:durative-action early :parameters () :duration (= ?duration 0.2) :condition (at start (g)) :effect (at end (seen)))
   (:durative-action use :parameters () :duration (= ?duration 1)
    :condition (and (at start (g)) (at start (r))) :effect (at end (done)))))",
                                                     R"((define (problem twice1) (:domain twice)
                                                          (:init (g) (at 0.5 (not (g))) (at 0.6 (r)))
                                                          (:goal (and (seen) (done)))))"};

// Literals take away the start's g of two items out of three; the third keeps it.
const Task kStartFactsOfTwoItemsTakenAway = {R"(
  (define (domain items) (:requirements :strips :typing :durative-actions :timed-initial-literals) (:types item)
   (:predicates (g ?i - item) (r) (done ?i - item))
   (:durative-action make :parameters (?i - item) :duration (= ?duration 1) :condition () :effect (at end (g ?i)))
   (:durative-action use :parameters (?i - item) :duration (= ?duration 1)
    :condition (and (at start (g ?i)) (at start (r))) :effect (at end (done ?i)))))",
                                             R"((define (problem items1) (:domain items) (:objects a b c - item)
                                                  (:init (g a) (g b) (g c) (at 0.5 (not (g a))) (at 0.5 (not (g b)))
                                                   (at 0.6 (r)))
                                                  (:goal (and (done a) (done b) (done c)))))"};

INSTANTIATE_TEST_SUITE_P(
    StartFactTakenAwayAtOtherTimes, SolvableTask,
    ::testing::Values(
        Solvable{"SoonAfter", taken_and_given_at(kStartFactTakenAwayBeforeItsUse, "0.5", "0.6")},
        Solvable{"SoonAfterThroughout",
                 used_throughout(taken_and_given_at(kStartFactTakenAwayBeforeItsUse, "0.5", "0.6"))},
        Solvable{"JustBeforeTheAdderEnds", taken_and_given_at(kStartFactTakenAwayBeforeItsUse, "0.9", "1.0")},
        Solvable{"LongAfter", taken_and_given_at(kStartFactTakenAwayBeforeItsUse, "0.5", "2")},
        Solvable{"LongAfterByALongerAdder",
                 with_longer_make(taken_and_given_at(kStartFactTakenAwayBeforeItsUse, "0.5", "2"))},
        Solvable{"BeforeALongerAdderEnds",
                 with_longer_make(taken_and_given_at(kStartFactTakenAwayBeforeItsUse, "1.5", "1.6"))},
        Solvable{"BeforeALongerAdderEndsThroughout",
                 used_throughout(with_longer_make(taken_and_given_at(kStartFactTakenAwayBeforeItsUse, "1.5", "1.6")))},
        Solvable{"AfterTheAdderEndsThroughout",
                 used_throughout(taken_and_given_at(kStartFactTakenAwayBeforeItsUse, "1.5", "1.6"))},
        Solvable{"AfterTheAdderEnds", taken_and_given_at(kStartFactTakenAwayBeforeItsUse, "1.5", "1.6")},
        Solvable{"WhileAnotherStepPrepares", kStartFactTakenAwayWhilePrepared},
        Solvable{"WhileAnotherStepPreparesThroughout", used_throughout(kStartFactTakenAwayWhilePrepared)},
        Solvable{"TwoFacts", kTwoStartFactsTakenAway}, Solvable{"TwoItemsOutOfThree", kStartFactsOfTwoItemsTakenAway},
        Solvable{"UsedBeforeAndAfter", kStartFactUsedBeforeAndAfterItsLiteral}),
    row_name);

INSTANTIATE_TEST_SUITE_P(
    TimedLiterals, SolvableTask,
    ::testing::Values(Solvable{"StartFactTakenAwayBeforeItsUse", kStartFactTakenAwayBeforeItsUse},
                      Solvable{"StartFactTakenAwayBeforeItsUseThroughout",
                               with_domain(kStartFactTakenAwayBeforeItsUse, "(at start (g))", "(over all (g))")},
                      Solvable{"InstantStartFactTakenAwayBeforeItsUse", kInstantStartFactTakenAwayBeforeItsUse},
                      Solvable{"StartGoalTakenAwayWhileNeeded", kStartGoalTakenAwayWhileNeeded},
                      Solvable{"StartGoalTakenAwayWhileNeededForAnotherGoal",
                               with_problem(kStartGoalTakenAwayWhileNeeded, "(:goal (g))", "(:goal (and (g) (h)))")}),
    row_name);

// A literal gives the light only after the library closes, and LAMP gives it sooner: STUDY needs
// both, so the plan lights the lamp, though the literal would give the light for nothing.
const Task kLightSoonerByAStep = {R"(
  (define (domain library) (:requirements :strips :durative-actions :timed-initial-literals)
   (:predicates (light) (library-open) (read))
   (:durative-action lamp :parameters () :duration (= ?duration 1) :condition () :effect (at end (light)))
   (:durative-action study :parameters () :duration (= ?duration 2)
    :condition (and (over all (light)) (over all (library-open))) :effect (at end (read)))))",
                                  R"((define (problem library1) (:domain library)
                                       (:init (library-open) (at 6 (light)) (at 4 (not (library-open))))
                                       (:goal (read))))"};

Task light_given_at(const Task& task, const std::string& time) {
  return with_problem(task, "(at 6 (light))", "(at " + time + " (light))");
}

Task light_needed(const Task& task, const std::string& moment) {
  return with_domain(task, "(over all (light))", "(" + moment + " (light))");
}

const Task kInstantLightSoonerByAStep = {R"(
  (define (domain library) (:requirements :strips :timed-initial-literals) (:predicates (light) (library-open) (read))
   (:action lamp :parameters () :precondition () :effect (light))
   (:action study :parameters () :precondition (and (light) (library-open)) :effect (read))))",
                                         kLightSoonerByAStep.problem};

// One room is lit from the start; literals light the two others after the library closes.
const Task kThreeRoomsLitSoonerBySteps = {R"(
  (define (domain library) (:requirements :strips :typing :durative-actions :timed-initial-literals) (:types room)
   (:predicates (light ?r - room) (library-open) (read ?r - room))
   (:durative-action lamp :parameters (?r - room) :duration (= ?duration 1) :condition () :effect (at end (light ?r)))
   (:durative-action study :parameters (?r - room) :duration (= ?duration 2)
    :condition (and (over all (light ?r)) (over all (library-open))) :effect (at end (read ?r)))))",
                                          R"((define (problem library3) (:domain library) (:objects r1 r2 r3 - room)
                                               (:init (library-open) (light r1) (at 6 (light r2)) (at 6 (light r3))
                                                (at 4 (not (library-open))))
                                               (:goal (and (read r1) (read r2) (read r3)))))"};

INSTANTIATE_TEST_SUITE_P(FactGivenSoonerByAStepThanByItsLiteral, SolvableTask,
                         ::testing::Values(Solvable{"LiteralAfterTheDeadline", kLightSoonerByAStep},
                                           Solvable{"LiteralJustTooLate", light_given_at(kLightSoonerByAStep, "2.5")},
                                           Solvable{"NeededAtStart", light_needed(kLightSoonerByAStep, "at start")},
                                           Solvable{"NeededAtEnd", light_needed(kLightSoonerByAStep, "at end")},
                                           Solvable{"Instant", kInstantLightSoonerByAStep},
                                           Solvable{"ThreeRooms", kThreeRoomsLitSoonerBySteps},
                                           Solvable{"LiteralSoonEnough", light_given_at(kLightSoonerByAStep, "0.5")}),
                         row_name);

// The literals give the light for too short a time, or before STUDY is ready, so LAMP has to give
// it again after the literal that takes it away.
Task light_given_briefly(const Task& task, const std::string& literals) {
  return with_problem(task, "(at 6 (light)) (at 4 (not (library-open)))", literals + " (at 9 (not (library-open)))");
}

const Task kLightGivenBeforeItsUse = {R"(
  (define (domain library) (:requirements :strips :durative-actions :timed-initial-literals)
   (:predicates (light) (ready) (read))
   (:durative-action lamp :parameters () :duration (= ?duration 1) :condition () :effect (at end (light)))
   (:durative-action prepare :parameters () :duration (= ?duration 1) :condition () :effect (at end (ready)))
   (:durative-action study :parameters () :duration (= ?duration 2)
    :condition (and (at start (ready)) (over all (light))) :effect (at end (read)))))",
                                      R"((define (problem library1) (:domain library)
                                           (:init (at 0.2 (light)) (at 0.4 (not (light)))) (:goal (read))))"};

// Literals light three rooms at 1; those of two put it out again at 1.5.
const Task kTwoRoomsOfThreeLitBriefly = {R"(
  (define (domain library) (:requirements :strips :typing :durative-actions :timed-initial-literals) (:types room)
   (:predicates (light ?r - room) (read ?r - room))
   (:durative-action lamp :parameters (?r - room) :duration (= ?duration 1) :condition () :effect (at end (light ?r)))
   (:durative-action study :parameters (?r - room) :duration (= ?duration 2)
    :condition (over all (light ?r)) :effect (at end (read ?r)))))",
                                         R"((define (problem library3) (:domain library) (:objects r1 r2 r3 - room)
                                              (:init (at 1 (light r1)) (at 1.5 (not (light r1))) (at 1 (light r2))
                                               (at 1.5 (not (light r2))) (at 1 (light r3)) (at 9 (not (light r3))))
                                              (:goal (and (read r1) (read r2) (read r3)))))"};

// DEVELOP needs the dark, which a step that puts the light out may have to give back.
const Task kDarkBeforeTheLight = {R"(
  (define (domain library)
   (:requirements :strips :durative-actions :timed-initial-literals :negative-preconditions)
   (:predicates (light) (library-open) (read) (developed))
   (:durative-action lamp :parameters () :duration (= ?duration 1) :condition () :effect (at end (light)))
   (:durative-action blow-out :parameters () :duration (= ?duration 0.5) :condition (at start (light))
    :effect (at end (not (light))))
   (:durative-action develop :parameters () :duration (= ?duration 1) :condition (over all (not (light)))
    :effect (at end (developed)))
   (:durative-action study :parameters () :duration (= ?duration 2)
    :condition (and (over all (light)) (over all (library-open))) :effect (at end (read)))))",
                                  R"((define (problem library1) (:domain library)
                                       (:init (library-open) (at 1 (light)) (at 1.5 (not (light)))
                                        (at 9 (not (library-open))))
                                       (:goal (and (read) (developed)))))"};

// A window too short in one room, and one that opens late in the other, for three people.
const Task kRoomsForThreePeople = {R"(
  (define (domain rooms) (:requirements :strips :typing :durative-actions :timed-initial-literals)
   (:types room person) (:predicates (lit ?r - room) (in ?p - person ?r - room) (worked ?p - person))
   (:durative-action light-up :parameters (?r - room) :duration (= ?duration 2) :condition () :effect (at end (lit ?r)))
   (:durative-action work :parameters (?p - person ?r - room) :duration (= ?duration 3)
    :condition (and (over all (lit ?r)) (over all (in ?p ?r))) :effect (at end (worked ?p)))))",
                                   R"((define (problem rooms1) (:domain rooms) (:objects a b - room x y z - person)
                                        (:init (in x a) (in y b) (in z b) (at 1 (lit a)) (at 2 (not (lit a)))
                                         (at 10 (lit b)) (at 30 (not (lit b))))
                                        (:goal (and (worked x) (worked y) (worked z)))))"};

INSTANTIATE_TEST_SUITE_P(
    FactGivenByALiteralForTooShort, SolvableTask,
    ::testing::Values(
        Solvable{"OneShortWindow", light_given_briefly(kLightSoonerByAStep, "(at 1 (light)) (at 1.5 (not (light)))")},
        Solvable{"TwoShortWindows", light_given_briefly(kLightSoonerByAStep,
                                                        "(at 1 (light)) (at 1.5 (not (light))) "
                                                        "(at 2 (light)) (at 2.5 (not (light)))")},
        Solvable{"WindowBeforeTheUse", kLightGivenBeforeItsUse},
        Solvable{"TwoRoomsOfThree", kTwoRoomsOfThreeLitBriefly}, Solvable{"DarkFirst", kDarkBeforeTheLight},
        Solvable{"ThreePeopleInTwoRooms", kRoomsForThreePeople},
        Solvable{"LongEnoughForAStart",
                 light_needed(light_given_briefly(kLightSoonerByAStep, "(at 1 (light)) (at 1.5 (not (light)))"),
                              "at start")}),
    row_name);

// Only literals give the goal, and the last of them takes it away: LAMP has to give it again after
// that literal.
const Task kGoalGivenOnlyByLiterals = {R"(
  (define (domain lamp) (:requirements :strips :durative-actions :timed-initial-literals) (:predicates (lit) (read))
   (:durative-action lamp :parameters () :duration (= ?duration 1) :condition () :effect (at end (lit)))
   (:durative-action study :parameters () :duration (= ?duration 1) :condition (at start (lit)) :effect (at end (read)))))",
                                       R"((define (problem lamp1) (:domain lamp)
                                            (:init (at 3 (lit)) (at 8 (not (lit)))) (:goal (lit))))"};

const Task kInstantGoalGivenOnlyByLiterals = {R"(
  (define (domain lamp) (:requirements :strips :timed-initial-literals) (:predicates (lit))
   (:action lamp :parameters () :precondition () :effect (lit))))",
                                              kGoalGivenOnlyByLiterals.problem};

INSTANTIATE_TEST_SUITE_P(
    GoalTakenAwayByTheLastLiteral, SolvableTask,
    ::testing::Values(Solvable{"OneWindow", kGoalGivenOnlyByLiterals},
                      Solvable{"UsedInItsWindow",
                               with_problem(kGoalGivenOnlyByLiterals, "(:goal (lit))", "(:goal (and (lit) (read)))")},
                      Solvable{"TwoWindows", with_problem(kGoalGivenOnlyByLiterals, "(at 3 (lit))",
                                                          "(at 3 (lit)) (at 5 (not (lit))) (at 6 (lit))")},
                      Solvable{"Instant", kInstantGoalGivenOnlyByLiterals},
                      Solvable{"NeverTakenAway", with_problem(kGoalGivenOnlyByLiterals, "(at 8 (not (lit)))", "")}),
    row_name);

}  // namespace
}  // namespace korvex::testing
