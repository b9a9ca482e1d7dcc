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
};

void PrintTo(const HandWritten& task, std::ostream* out) { *out << task.name; }

class HandWrittenTask : public ::testing::TestWithParam<HandWritten> {};

TEST_P(HandWrittenTask, IsSolved) {
  const HandWritten& task = GetParam();
  EXPECT_TRUE(IsSolved(solve(task.task, task.options)));
}

std::string case_name(const ::testing::TestParamInfo<HandWritten>& info) { return info.param.name; }

// A durative action whose conditions hold before it starts: the road that every group below
// departs from.
const Task kPlainDurative = {R"(
  (define (domain plain) (:requirements :strips :durative-actions) (:predicates (p) (q))
   (:durative-action a :parameters () :duration (= ?duration 1)
    :condition (at start (p)) :effect (at end (q)))))",
                             "(define (problem plain1) (:domain plain) (:init (p)) (:goal (q)))"};

INSTANTIATE_TEST_SUITE_P(Plain, HandWrittenTask, ::testing::Values(HandWritten{"AtStartCondition", kPlainDurative}),
                         case_name);

// Hard constraints. An `always` holds in every state on the way, so a plan must pick its order by
// it; a `sometime-before` is kept best where its first condition never holds.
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

INSTANTIATE_TEST_SUITE_P(
    HardConstraints, HandWrittenTask,
    ::testing::Values(HandWritten{"AlwaysImplies", kAlwaysImplies}, HandWritten{"AlwaysOverADisjunction", kAlwaysOr},
                      HandWritten{"SometimeBeforeItsFirstConditionNeverHolds", kSometimeBefore},
                      HandWritten{"SometimeBeforeTheGoal", kSometimeBeforeGoal},
                      HandWritten{"CompatibleNeighbours", kCompatibleNeighbours},
                      HandWritten{"CompatibleNeighboursPlacedAtTheEnd", kCompatibleNeighboursAtEnd}),
    case_name);

// A run that gives up on a hard constraint says which one, and why, under -info_search 1.
struct GivenUp {
  const char* name;
  Task task;
  const char* message;
};

void PrintTo(const GivenUp& task, std::ostream* out) { *out << task.name; }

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

}  // namespace
}  // namespace korvex::testing
