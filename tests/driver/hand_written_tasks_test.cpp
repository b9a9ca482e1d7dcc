// Small tasks written as a user writes a first domain, each solvable, each run through the real
// program with its plan judged by the independent checker. Every group holds a way of writing a
// task that the general road once misread, so that it gave up or claimed that no plan exists.
#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

struct HandWritten {
  const char* name;
  Task task;
  Words options = {};
  const char* plan_file = "plan.txt";
  std::optional<double> steps = {};  // as the checker counts them, where another count is wrong
};

void PrintTo(const HandWritten& task, std::ostream* out) { *out << task.name; }

class HandWrittenTask : public ::testing::TestWithParam<HandWritten> {};

TEST_P(HandWrittenTask, IsSolved) {
  const HandWritten& task = GetParam();
  const Outcome outcome = Workspace(task.task).solve(task.options, task.plan_file);
  EXPECT_TRUE(IsSolved(outcome));
  if (task.steps) {
    EXPECT_EQ(outcome.judged("steps"), task.steps);
  }
}

// A durative action whose conditions hold before it starts: the road that every group below
// departs from.
const Task kPlainDurative = {R"(
  (define (domain plain) (:requirements :strips :durative-actions) (:predicates (p) (q))
   (:durative-action a :parameters () :duration (= ?duration 1)
    :condition (at start (p)) :effect (at end (q)))))",
                             "(define (problem plain1) (:domain plain) (:init (p)) (:goal (q)))"};

INSTANTIATE_TEST_SUITE_P(Plain, HandWrittenTask, ::testing::Values(HandWritten{"AtStartCondition", kPlainDurative}),
                         row_name);

// A tank at 2.7 that each fill raises by 0.1 holds 3 after three fills, and one at 3.3 after three
// drains, although no float sum of these numbers comes to 3 exactly.
const Task kTank = {R"(
  (define (domain tank) (:requirements :strips :fluents) (:predicates (sealed)) (:functions (level))
   (:action fill :parameters () :precondition () :effect (increase (level) 0.1))
   (:action drain :parameters () :precondition () :effect (decrease (level) 0.1))
   (:action seal :parameters () :precondition (= (level) 3) :effect (sealed))))",
                    "(define (problem tank1) (:domain tank) (:init (= (level) 2.7)) (:goal (= (level) 3)))"};

// The duration of RUSH comes out negative, so only PREPARE and WALK can reach the goal.
const Task kNegativeDuration = {R"(
  (define (domain shortcut) (:requirements :durative-actions :fluents) (:predicates (ready) (done))
   (:functions (slack))
   (:durative-action rush :parameters () :duration (= ?duration (- (slack) 5))
    :condition () :effect (at end (done)))
   (:durative-action prepare :parameters () :duration (= ?duration 1)
    :condition () :effect (at end (ready)))
   (:durative-action walk :parameters () :duration (= ?duration 2)
    :condition (at start (ready)) :effect (at end (done)))))",
                                "(define (problem shortcut1) (:domain shortcut) (:init (= (slack) 2)) (:goal (done)))"};

INSTANTIATE_TEST_SUITE_P(Numbers, HandWrittenTask,
                         ::testing::Values(HandWritten{"EqualGoal", kTank},
                                           HandWritten{.name = "AtLeastGoal",
                                                       .task = with_problem(kTank, "(= (level) 3))", "(>= (level) 3))"),
                                                       .steps = 3},
                                           HandWritten{
                                               "EqualPreconditionFromAbove",
                                               with_problem(with_problem(kTank, "(= (level) 2.7)", "(= (level) 3.3)"),
                                                            "(:goal (= (level) 3))", "(:goal (sealed))")},
                                           HandWritten{"NegativeDuration", kNegativeDuration}),
                         row_name);

// A durative action meets its own conditions: its start may give what it needs later, its start
// may take that away, which rules the action out, and its end overrides its start. Each task needs
// the rule to be solved at all.
const Task kClaimedAtStart = {R"(
  (define (domain atend) (:requirements :strips :durative-actions) (:predicates (p) (q))
   (:durative-action a :parameters () :duration (= ?duration 1)
    :condition (at end (p)) :effect (and (at start (p)) (at end (q))))))",
                              "(define (problem atend1) (:domain atend) (:init) (:goal (q)))"};

// The commonest idiom: a machine is claimed at the start of a job, needed throughout, and freed at
// its end, after the last check.
const Task kLockedThroughout = {R"(
  (define (domain lock) (:requirements :strips :typing :durative-actions) (:types machine job)
   (:predicates (free ?m - machine) (busy ?m - machine) (done ?j - job))
   (:durative-action work :parameters (?m - machine ?j - job) :duration (= ?duration 3)
    :condition (and (at start (free ?m)) (over all (busy ?m)))
    :effect (and (at start (busy ?m)) (at start (not (free ?m)))
                 (at end (not (busy ?m))) (at end (free ?m)) (at end (done ?j))))))",
                                "(define (problem lock1) (:domain lock) (:objects m - machine a b - job) "
                                "(:init (free m)) (:goal (and (done a) (done b))))"};

// The quick way to q takes away at its start what it needs throughout.
const Task kUndoneAtStart = {R"(
  (define (domain undo) (:requirements :strips :durative-actions) (:predicates (p) (q) (r))
   (:durative-action quick :parameters () :duration (= ?duration 1)
    :condition (over all (p)) :effect (and (at start (not (p))) (at end (q))))
   (:durative-action prepare :parameters () :duration (= ?duration 1)
    :condition (at start (p)) :effect (at end (r)))
   (:durative-action slow :parameters () :duration (= ?duration 1)
    :condition (at start (r)) :effect (at end (q)))))",
                             "(define (problem undo1) (:domain undo) (:init (p)) (:goal (q)))"};

// Holding g does not leave it true, so another action has to give it for good.
const Task kHeldUntilEnd = {R"(
  (define (domain held) (:requirements :strips :durative-actions) (:predicates (g) (h))
   (:durative-action hold :parameters () :duration (= ?duration 1)
    :condition () :effect (and (at start (g)) (at end (not (g))) (at end (h))))
   (:durative-action settle :parameters () :duration (= ?duration 1)
    :condition (at start (h)) :effect (at end (g)))))",
                            "(define (problem held1) (:domain held) (:init) (:goal (g)))"};

// Held g still counts as true after HOLD, for USE to run inside it; but USE lasts longer than HOLD,
// so SETTLE has to give g for good. A USE that fits inside HOLD needs no SETTLE.
const Task kHeldForLongerUse = {R"(
  (define (domain held) (:requirements :strips :durative-actions) (:predicates (g) (h) (done))
   (:durative-action hold :parameters () :duration (= ?duration 1)
    :condition () :effect (and (at start (g)) (at end (not (g))) (at end (h))))
   (:durative-action settle :parameters () :duration (= ?duration 1)
    :condition (at start (h)) :effect (at end (g)))
   (:durative-action use :parameters () :duration (= ?duration 5)
    :condition (over all (g)) :effect (at end (done)))))",
                                "(define (problem held1) (:domain held) (:init) (:goal (done)))"};

// The same on the first road, whose best-first search takes any domain with one parameter for
// each action and long names.
const Task kClaimedAtStartFirstRoad = {R"(
  (define (domain atend) (:requirements :strips :typing :durative-actions) (:types t) (:constants k - t)
   (:predicates (p ?x - t) (q ?x - t))
   (:durative-action claim-the-lock-and-finish :parameters (?x - t) :duration (= ?duration 1)
    :condition (at end (p ?x)) :effect (and (at start (p ?x)) (at end (q ?x))))))",
                                       "(define (problem atend1) (:domain atend) (:init) (:goal (q k)))"};

const Task kUndoneAtStartFirstRoad = {R"(
  (define (domain undo) (:requirements :strips :typing :durative-actions) (:types t) (:constants k - t)
   (:predicates (p ?x - t) (q ?x - t) (r ?x - t))
   (:durative-action take-the-quick-way-to-q :parameters (?x - t) :duration (= ?duration 1)
    :condition (over all (p ?x)) :effect (and (at start (not (p ?x))) (at end (q ?x))))
   (:durative-action prepare-the-slow-way-to-q :parameters (?x - t) :duration (= ?duration 1)
    :condition (at start (p ?x)) :effect (at end (r ?x)))
   (:durative-action take-the-slow-way-to-q :parameters (?x - t) :duration (= ?duration 1)
    :condition (at start (r ?x)) :effect (at end (q ?x)))))",
                                      "(define (problem undo1) (:domain undo) (:init (p k)) (:goal (q k)))"};

// Its search already lets a delete win over an add, so there the end must give back what the start took.
const Task kFreedAtEndFirstRoad = {
    R"(
  (define (domain freed) (:requirements :strips :typing :durative-actions) (:types t) (:constants k - t)
   (:predicates (free ?x - t) (done ?x - t))
   (:durative-action use-the-free-thing-a-while :parameters (?x - t) :duration (= ?duration 1)
    :condition (at start (free ?x)) :effect (and (at start (not (free ?x))) (at end (free ?x)) (at end (done ?x))))))",
    "(define (problem freed1) (:domain freed) (:init (free k)) (:goal (and (done k) (free k))))"};

const Words kFirstRoadBestFirst = {"-onlybestfirst"};
constexpr const char* kBestFirstPlan = "plan_bestfirst_problem.pddl.SOL";

INSTANTIATE_TEST_SUITE_P(
    DurativeSelfSupport, HandWrittenTask,
    ::testing::Values(
        HandWritten{"AtEndConditionClaimedAtStart", kClaimedAtStart},
        HandWritten{"OverAllConditionClaimedAtStart", with_domain(kClaimedAtStart, "(at end (p))", "(over all (p))")},
        HandWritten{"OverAllConditionUndoneAtStart", kUndoneAtStart},
        HandWritten{"LockClaimedAtStartFreedAtEnd", kLockedThroughout},
        HandWritten{"LockNeededAtEndFreedAtEnd",
                    with_domain(kLockedThroughout, "(over all (busy ?m))", "(at end (busy ?m))")},
        HandWritten{"AtEndConditionUndoneAtStart", with_domain(kUndoneAtStart, "(over all (p))", "(at end (p))")},
        HandWritten{"AtEndDeleteOverridesAtStartAdd", kHeldUntilEnd},
        HandWritten{"HeldFactNeededByLongerAction", kHeldForLongerUse},
        HandWritten{"HeldFactNeededByShorterAction",
                    with_domain(kHeldForLongerUse, "(= ?duration 5)", "(= ?duration 0.5)")},
        HandWritten{"FirstRoadAtEndConditionClaimedAtStart", kClaimedAtStartFirstRoad, kFirstRoadBestFirst,
                    kBestFirstPlan},
        HandWritten{"FirstRoadOverAllConditionClaimedAtStart",
                    with_domain(kClaimedAtStartFirstRoad, "(at end (p ?x))", "(over all (p ?x))"), kFirstRoadBestFirst,
                    kBestFirstPlan},
        HandWritten{"FirstRoadOverAllConditionUndoneAtStart", kUndoneAtStartFirstRoad, kFirstRoadBestFirst,
                    kBestFirstPlan},
        HandWritten{"FirstRoadAtEndAddOverridesAtStartDelete", kFreedAtEndFirstRoad, kFirstRoadBestFirst,
                    kBestFirstPlan}),
    row_name);

// Hard constraints. An `always` holds in every state on the way, so a plan must pick its order by
// it; so does an `at-most-once`, once its condition has held and stopped; a `sometime-before` is
// kept best where its first condition never holds.
const Task kAlwaysImplies = {R"(
  (define (domain rooms) (:requirements :strips :constraints) (:predicates (in ?r) (lit ?r) (door ?a ?b))
   (:action walk :parameters (?a ?b) :precondition (and (in ?a) (door ?a ?b))
    :effect (and (not (in ?a)) (in ?b)))
   (:action light :parameters (?a ?b) :precondition (and (in ?a) (door ?a ?b)) :effect (lit ?b))))",
                             R"(
  (define (problem rooms1) (:domain rooms) (:objects hall office store)
   (:init (in hall) (door hall office) (door office store)) (:goal (in store))
   (:constraints (always (imply (in store) (lit store))))))"};

const Task kAlwaysOr =
    with_problem(kAlwaysImplies, "(imply (in store) (lit store))", "(or (in hall) (in office) (lit store))");

// The short way back to the store leads through the hall again; the long one goes round.
const Task kAtMostOnce = {kAlwaysImplies.domain, R"(
  (define (problem rooms2) (:domain rooms) (:objects hall office store yard garden)
   (:init (in hall) (door hall office) (door office hall) (door hall store)
    (door office yard) (door yard garden) (door garden store))
   (:goal (and (in store) (lit yard))) (:constraints (at-most-once (in hall)))))"};

const Task kSometimeBefore = {R"(
  (define (domain lamps) (:requirements :strips :constraints) (:predicates (on ?l) (off ?l))
   (:action up :parameters (?l) :precondition (off ?l) :effect (and (on ?l) (not (off ?l))))
   (:action down :parameters (?l) :precondition (on ?l) :effect (and (off ?l) (not (on ?l))))))",
                              R"(
  (define (problem lamps1) (:domain lamps) (:objects a b c) (:init (on c) (off a) (off b))
   (:goal (on a)) (:constraints (sometime-before (on b) (on a)))))"};

const Task kSometimeBeforeGoal =
    with_problem(with_problem(kSometimeBefore, "(:goal (on a))", "(:goal (off c))"), "(on b) (on a)", "(on a) (off c)");

// Crates on neighbouring areas must be compatible, and these two are not: of three areas in a row
// they may take only the outer two. The hoist stands on areas of its own. A lifted crate is in no
// place and on no area, so that fact belongs to the state groups of both.
const Task kCompatibleNeighbours = {R"(
  (define (domain shelves) (:requirements :typing :adl :constraints) (:types hoist area crate place)
   (:predicates (in ?c - crate ?p - place) (stands ?h - hoist ?a - area) (on ?c - crate ?a - area)
    (clear ?a - area) (lifting ?h - hoist ?c - crate) (available ?h - hoist) (next ?a ?b - area)
    (compatible ?c ?d - crate) (part ?a - area ?p - place))
   (:constraints (forall (?c1 ?c2 - crate ?a1 ?a2 - area)
    (always (imply (and (on ?c1 ?a1) (on ?c2 ?a2) (next ?a1 ?a2) (not (= ?c1 ?c2))) (compatible ?c1 ?c2)))))
   (:action move :parameters (?h - hoist ?from ?to - area)
    :precondition (and (stands ?h ?from) (next ?from ?to) (clear ?to))
    :effect (and (not (stands ?h ?from)) (stands ?h ?to) (clear ?from) (not (clear ?to))))
   (:action lift :parameters (?h - hoist ?c - crate ?a ?from - area ?p - place)
    :precondition (and (stands ?h ?from) (next ?from ?a) (on ?c ?a) (available ?h) (in ?c ?p))
    :effect (and (not (on ?c ?a)) (clear ?a) (lifting ?h ?c) (not (available ?h)) (not (in ?c ?p))))
   (:action drop :parameters (?h - hoist ?c - crate ?a ?from - area ?p - place)
    :precondition (and (stands ?h ?from) (next ?from ?a) (clear ?a) (lifting ?h ?c) (part ?a ?p))
    :effect (and (on ?c ?a) (not (clear ?a)) (not (lifting ?h ?c)) (available ?h) (in ?c ?p)))))",
                                    R"(
  (define (problem shelves1) (:domain shelves)
   (:objects lifter - hoist x y - crate c0 c1 h1 h2 d1 d2 d3 - area box depot - place)
   (:init (stands lifter h1) (available lifter) (clear h2) (clear d1) (clear d2) (clear d3)
    (on x c0) (on y c1) (in x box) (in y box) (part c0 box) (part c1 box)
    (part d1 depot) (part d2 depot) (part d3 depot)
    (next h1 c0) (next h1 c1) (next h1 h2) (next h2 h1) (next h2 d1) (next h2 d2) (next h2 d3)
    (next d1 d2) (next d2 d1) (next d2 d3) (next d3 d2))
   (:goal (and (in x depot) (in y depot)))))"};

const Task kCompatibleNeighboursAtEnd =
    with_problem(kCompatibleNeighbours, "(:goal (and (in x depot) (in y depot)))",
                 "(:goal (and)) (:constraints (and (at end (in x depot)) (at end (in y depot))))");

// A condition that must hold on the way and not at the end: the store is lit before it is entered,
// or the hall is lit at some point. Walking straight to the goal keeps neither.
const Task kLitBeforeEntered = {R"(
  (define (domain rooms) (:requirements :strips :typing :constraints) (:types room)
   (:predicates (in ?r - room) (lit ?r - room) (door ?a ?b - room))
   (:action walk :parameters (?from ?to - room) :precondition (and (in ?from) (door ?from ?to))
    :effect (and (not (in ?from)) (in ?to)))
   (:action light :parameters (?from ?to - room) :precondition (and (in ?from) (door ?from ?to))
    :effect (lit ?to))))",
                                R"(
  (define (problem rooms1) (:domain rooms) (:objects hall office store - room)
   (:init (in hall) (door hall office) (door office hall) (door office store) (door store office))
   (:goal (in store)) (:constraints (sometime-before (in store) (lit store)))))"};

const Task kHallLitSometime =
    with_problem(kLitBeforeEntered, "(sometime-before (in store) (lit store))", "(sometime (lit hall))");

// The office can be lit from the store, but the store may not be entered before then: the long way
// round through a and b is the only one.
const Task kLitTheLongWayRound =
    with_problem(with_problem(with_problem(kLitBeforeEntered, "hall office store -", "hall office store a b -"),
                              "(door hall office) (door office hall)",
                              "(door hall store) (door store hall) (door hall a) (door a b) (door b office)"),
                 "(lit store)", "(lit office)");

// The same as users write them with durative actions.
const char* const kDurativeRooms = R"(
  (define (domain rooms) (:requirements :strips :typing :durative-actions :constraints) (:types room)
   (:predicates (in ?r - room) (lit ?r - room) (door ?a ?b - room))
   (:durative-action walk :parameters (?from ?to - room) :duration (= ?duration 2)
    :condition (and (at start (in ?from)) (over all (door ?from ?to)))
    :effect (and (at start (not (in ?from))) (at end (in ?to))))
   (:durative-action light :parameters (?from ?to - room) :duration (= ?duration 1)
    :condition (and (at start (in ?from)) (over all (in ?from)) (at start (door ?from ?to)))
    :effect (at end (lit ?to)))))";

Task durative(const Task& task) { return {kDurativeRooms, task.problem}; }

INSTANTIATE_TEST_SUITE_P(
    HardConstraints, HandWrittenTask,
    ::testing::Values(HandWritten{"AlwaysImplies", kAlwaysImplies}, HandWritten{"AlwaysOverADisjunction", kAlwaysOr},
                      HandWritten{"AtMostOnce", kAtMostOnce},
                      HandWritten{"SometimeBeforeItsFirstConditionNeverHolds", kSometimeBefore},
                      HandWritten{"SometimeBeforeTheGoal", kSometimeBeforeGoal},
                      HandWritten{"CompatibleNeighbours", kCompatibleNeighbours},
                      HandWritten{"CompatibleNeighboursPlacedAtTheEnd", kCompatibleNeighboursAtEnd},
                      HandWritten{"SometimeBeforeWhereTheFirstIsTheGoal", kLitBeforeEntered},
                      HandWritten{"SometimeBeforeWhereTheWayToTheSecondPassesTheFirst", kLitTheLongWayRound},
                      HandWritten{"SometimeOnTheWay", kHallLitSometime},
                      HandWritten{"DurativeSometimeBeforeWhereTheFirstIsTheGoal", durative(kLitBeforeEntered)},
                      HandWritten{"DurativeSometimeOnTheWay", durative(kHallLitSometime)}),
    row_name);

// A run that gives up on a hard constraint says which one, and why, under -info_search 1.
using GivenUp = TaskWithMessage;

class HardConstraintGivenUp : public ::testing::TestWithParam<GivenUp> {};

TEST_P(HardConstraintGivenUp, IsNamedWithItsReason) {
  EXPECT_TRUE(EndsWithoutPlan(solve(GetParam().task, {"-info_search", "1"}), 0, GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    HardConstraints, HardConstraintGivenUp,
    ::testing::Values(
        GivenUp{"BrokenAtTheStart", with_problem(kAlwaysImplies, "(imply (in store) (lit store))", "(lit store)"),
                "The start breaks the hard constraint ALWAYS (_CONSTRAINTS0)"},
        // Nothing can switch b on, and a is the goal.
        GivenUp{"BrokenByThePlan",
                with_problem(with_problem(kSometimeBefore, "(off b)", ""), "(on b) (on a)", "(on a) (on b)"),
                "The plan breaks the hard constraint SOMETIMEBEFORE (_CONSTRAINTS0)"}),
    [](const ::testing::TestParamInfo<GivenUp>& info) { return std::string(info.param.name); });

// A literal undoes the goal after the step that could first achieve it, so the step has to come
// after the literal: the goal is tested once every literal has happened.
const Task kGoalUndoneByALiteral = {R"(
  (define (domain undone) (:requirements :strips :durative-actions :timed-initial-literals) (:predicates (g))
   (:durative-action make :parameters () :duration (= ?duration 1) :condition () :effect (at end (g)))))",
                                    "(define (problem undone1) (:domain undone) (:init (at 5 (not (g)))) (:goal (g)))"};

const Task kNegatedGoalUndoneByALiteral = {R"(
  (define (domain redone) (:requirements :strips :negative-preconditions :durative-actions :timed-initial-literals)
   (:predicates (f))
   (:durative-action clear :parameters () :duration (= ?duration 1) :condition () :effect (at end (not (f))))))",
                                           R"((define (problem redone1) (:domain redone) (:init (f) (at 5 (f)))
                                                (:goal (not (f)))))"};

// `use` has to wait for the literal that gives it (r), and by then another has taken away the (g)
// that `make` gave it: `make` has to come after that literal too.
const Task kConditionUndoneBeforeItsUse = {R"(
  (define (domain reused) (:requirements :strips :durative-actions :timed-initial-literals) (:predicates (g) (r) (done))
   (:durative-action make :parameters () :duration (= ?duration 1) :condition () :effect (at end (g)))
   (:durative-action use :parameters () :duration (= ?duration 1)
    :condition (and (at start (g)) (at start (r))) :effect (at end (done)))))",
                                           R"((define (problem reused1) (:domain reused)
                                                (:init (at 5 (not (g))) (at 6 (r))) (:goal (done))))"};

// With timed literals, a plan of instantaneous actions is a timed plan as well.
const Task kInstantGoalUndone = {
    R"(
  (define (domain instant) (:requirements :strips :timed-initial-literals) (:predicates (g))
   (:action make :parameters () :precondition () :effect (g))))",
    "(define (problem instant1) (:domain instant) (:init (at 5 (not (g)))) (:goal (g)))"};

INSTANTIATE_TEST_SUITE_P(
    TimedLiterals, HandWrittenTask,
    ::testing::Values(HandWritten{"GoalDeletedLater", kGoalUndoneByALiteral},
                      HandWritten{"NegatedGoalAddedLater", kNegatedGoalUndoneByALiteral},
                      // The start gives the goal only until the literal.
                      HandWritten{"GoalHeldUntilALiteral", with_problem(kGoalUndoneByALiteral, "(:init", "(:init (g)")},
                      HandWritten{"NegatedGoalHeldUntilALiteral",
                                  with_problem(kNegatedGoalUndoneByALiteral, "(:init (f)", "(:init")},
                      HandWritten{"ConditionDeletedBeforeItsUse", kConditionUndoneBeforeItsUse},
                      HandWritten{"InstantStepAfterTheLiteral", kInstantGoalUndone}),
    row_name);

// A disjunction under a universal quantifier, over 24 objects: multiplied out in full it would be
// 2^24 conjunctions, of which two matter.
std::string quantified_disjunction_domain(const std::string& precondition, const std::string& effect) {
  return R"(
  (define (domain choice) (:requirements :adl) (:types thing) (:predicates (q) (p ?v - thing) (done))
   (:action set-q :parameters () :effect (q))
   (:action set-p :parameters (?v - thing) :effect (p ?v))
   (:action finish :parameters () :precondition )" +
         precondition + " :effect " + effect + "))";
}

std::string quantified_disjunction_problem(const std::string& goal) {
  std::string objects;
  for (int i = 0; i < 24; ++i) objects += " o" + std::to_string(i);
  return "(define (problem choice1) (:domain choice) (:objects" + objects + " - thing) (:init) (:goal " + goal + "))";
}

constexpr const char* kEveryThingOrQ = "(forall (?v - thing) (or (q) (p ?v)))";

INSTANTIATE_TEST_SUITE_P(
    QuantifiedDisjunctions, HandWrittenTask,
    ::testing::Values(
        HandWritten{
            "InAPrecondition",
            {quantified_disjunction_domain(kEveryThingOrQ, "(done)"), quantified_disjunction_problem("(done)")}},
        HandWritten{"InAnEffectCondition",
                    {quantified_disjunction_domain("()", std::string("(when ") + kEveryThingOrQ + " (done))"),
                     quantified_disjunction_problem("(done)")}},
        HandWritten{"InTheGoal",
                    {quantified_disjunction_domain("()", "(done)"),
                     quantified_disjunction_problem(std::string("(and (done) ") + kEveryThingOrQ + ")")}}),
    row_name);

}  // namespace
}  // namespace korvex::testing
