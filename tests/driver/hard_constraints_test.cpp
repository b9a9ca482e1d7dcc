// Small tasks whose hard constraints the general road has to plan for, not only check: each has a
// plan, and a road that only judges the constraints at the end loses it. Every plan is judged by the
// independent checker, constraints and all.
#include <string>
#include <string_view>

#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

using Constrained = NamedTask;

class HardConstraint : public ::testing::TestWithParam<Constrained> {};

TEST_P(HardConstraint, IsKeptByTheWrittenPlan) { EXPECT_TRUE(IsSolved(solve(GetParam().task))); }

// The task without `:typing` and without the type's name after its objects and variables; the
// declaration `(:types TYPE)` goes too where `declared` says that the domain holds it.
Task untyped(const Task& task, std::string_view type, bool declared = true) {
  const std::string of_type = " - " + std::string(type);
  Task plain = with_problem(with_domain(with_domain(task, of_type, ""), ":typing ", ""), of_type, "");
  return declared ? with_domain(plain, "(:types " + std::string(type) + ")", "") : plain;
}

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

// The door belongs to no group of facts that could be a target, and the start has it shut already:
// the plan has to shut it again once it has gone through.
const Task kDoor = {R"(
  (define (domain atend) (:requirements :strips :negative-preconditions :constraints)
   (:predicates (door-open) (through))
   (:action open-door :parameters () :precondition (not (door-open)) :effect (door-open))
   (:action shut-door :parameters () :precondition (door-open) :effect (not (door-open)))
   (:action go-through :parameters () :precondition (door-open) :effect (through))))",
                    R"(
  (define (problem atend-1) (:domain atend) (:init) (:goal (and (through)))
   (:constraints (at end (not (door-open))))))"};

const Task kDurativeDoor = {R"(
  (define (domain atend) (:requirements :strips :durative-actions :negative-preconditions :constraints)
   (:predicates (door-open) (through))
   (:durative-action open-door :parameters () :duration (= ?duration 2)
    :condition (at start (not (door-open))) :effect (at end (door-open)))
   (:durative-action shut-door :parameters () :duration (= ?duration 1)
    :condition (at start (door-open)) :effect (at end (not (door-open))))
   (:durative-action go-through :parameters () :duration (= ?duration 3)
    :condition (over all (door-open)) :effect (at end (through)))))",
                            kDoor.problem};

const Task kThreeDoors = {R"(
  (define (domain doors) (:requirements :typing :negative-preconditions :constraints) (:types door)
   (:predicates (open ?d - door) (through ?d - door))
   (:action open-door :parameters (?d - door) :precondition (not (open ?d)) :effect (open ?d))
   (:action shut-door :parameters (?d - door) :precondition (open ?d) :effect (not (open ?d)))
   (:action go-through :parameters (?d - door) :precondition (open ?d) :effect (through ?d))))",
                          R"(
  (define (problem doors-3) (:domain doors) (:objects d1 d2 d3 - door) (:init)
   (:goal (and (through d1) (through d2) (through d3)))
   (:constraints (forall (?d - door) (at end (not (open ?d)))))))"};

// The start has the lamp lit, and the goal needs it dimmed on the way.
const Task kLitAtStart = {R"(
  (define (domain lamp) (:requirements :strips :negative-preconditions :constraints)
   (:predicates (lit) (door-open) (through))
   (:action dim :parameters () :precondition (lit) :effect (not (lit)))
   (:action light :parameters () :precondition (not (lit)) :effect (lit))
   (:action open-door :parameters () :precondition (not (door-open)) :effect (door-open))
   (:action shut-door :parameters () :precondition (door-open) :effect (not (door-open)))
   (:action go-through :parameters () :precondition (and (door-open) (not (lit))) :effect (through))))",
                          R"(
  (define (problem lamp-1) (:domain lamp) (:init (lit) (door-open)) (:goal (through))
   (:constraints (at end (lit)))))"};

const Task kDoorWithPartner = {R"(
  (define (domain atend) (:requirements :strips :constraints)
   (:predicates (door-open) (door-shut) (through))
   (:action open-door :parameters () :precondition (door-shut) :effect (and (door-open) (not (door-shut))))
   (:action shut-door :parameters () :precondition (door-open) :effect (and (door-shut) (not (door-open))))
   (:action go-through :parameters () :precondition (door-open) :effect (through))))",
                               R"(
  (define (problem atend-5) (:domain atend) (:init (door-shut)) (:goal (and (through)))
   (:constraints (at end (not (door-open))))))"};

INSTANTIATE_TEST_SUITE_P(
    EndState, HardConstraint,
    ::testing::Values(
        Constrained{"NegatedWithoutPartner", kDoor}, Constrained{"Durative", kDurativeDoor},
        Constrained{"ForEachOfThreeDoors", kThreeDoors}, Constrained{"PositiveThatTheStartHolds", kLitAtStart},
        Constrained{"PositiveAndNegated",
                    with_problem(kLitAtStart, "(at end (lit))", "(and (at end (lit)) (at end (not (door-open))))")},
        Constrained{"PositiveThatTheStartLacks",
                    with_problem(kDoor, "(at end (not (door-open)))", "(at end (door-open))")},
        Constrained{"WithPartnerFact", kDoorWithPartner}),
    row_name);

// Each dish is cooked in the one pan, which the cooking dirties. The guessed groups put the cooked
// dishes and the clean pan together, as if at most one of them could hold, so the goals' targets
// rule out the clean pan at the end: it has to be planned for all the same.
const Task kKitchen = {R"(
  (define (domain kitchen) (:requirements :strips :typing :negative-preconditions :constraints) (:types dish)
   (:predicates (stove-on) (pan-clean) (raw ?d - dish) (cooked ?d - dish))
   (:action light :parameters () :precondition (not (stove-on)) :effect (stove-on))
   (:action switch-off :parameters () :precondition (stove-on) :effect (not (stove-on)))
   (:action cook :parameters (?d - dish) :precondition (and (stove-on) (pan-clean) (raw ?d))
    :effect (and (cooked ?d) (not (raw ?d)) (not (pan-clean))))
   (:action wash :parameters () :precondition (not (pan-clean)) :effect (pan-clean))))",
                       R"(
  (define (problem kitchen-1) (:domain kitchen) (:objects eggs rice - dish) (:init (pan-clean) (raw eggs) (raw rice))
   (:goal (and (cooked eggs) (cooked rice))) (:constraints (and (at end (pan-clean)) (at end (not (stove-on)))))))"};

const Task kDurativeKitchen = {R"(
  (define (domain kitchen) (:requirements :strips :typing :durative-actions :negative-preconditions :constraints)
   (:types dish) (:predicates (stove-on) (pan-clean) (raw ?d - dish) (cooked ?d - dish))
   (:durative-action light :parameters () :duration (= ?duration 1)
    :condition (at start (not (stove-on))) :effect (at end (stove-on)))
   (:durative-action switch-off :parameters () :duration (= ?duration 1)
    :condition (at start (stove-on)) :effect (at end (not (stove-on))))
   (:durative-action cook :parameters (?d - dish) :duration (= ?duration 5)
    :condition (and (over all (stove-on)) (at start (pan-clean)) (at start (raw ?d)))
    :effect (and (at end (cooked ?d)) (at start (not (raw ?d))) (at start (not (pan-clean)))))
   (:durative-action wash :parameters () :duration (= ?duration 2)
    :condition (at start (not (pan-clean))) :effect (at end (pan-clean)))))",
                               kKitchen.problem};

INSTANTIATE_TEST_SUITE_P(
    EndStateThatTheGoalsRuleOut, HardConstraint,
    ::testing::Values(
        Constrained{"CleanPanAndStoveOff", kKitchen},
        Constrained{"CleanPanAlone", with_problem(kKitchen, "(and (at end (pan-clean)) (at end (not (stove-on))))",
                                                  "(at end (pan-clean))")},
        Constrained{"CleanPanThreeDishes",
                    with_problem(with_problem(with_problem(kKitchen, "eggs rice - dish", "eggs rice beans - dish"),
                                              "(raw rice))", "(raw rice) (raw beans))"),
                                 "(cooked rice))", "(cooked rice) (cooked beans))")},
        Constrained{"CleanPanUntyped", untyped(kKitchen, "dish")}, Constrained{"CleanPanDurative", kDurativeKitchen},
        Constrained{"StoveOffAlone", with_problem(kKitchen, "(and (at end (pan-clean)) (at end (not (stove-on))))",
                                                  "(at end (not (stove-on)))")}),
    row_name);

// Drying takes the mopping away, and the goal wants the floor dry: the mopping has to come after
// the last spill, and the goals after it.
const Task kSpillsDried = {R"(
  (define (domain spills) (:requirements :strips :typing :negative-preconditions :constraints) (:types can)
   (:predicates (painted ?c - can) (spill) (mopped) (full ?c - can) (inspected))
   (:action paint :parameters (?c - can) :precondition (full ?c)
    :effect (and (painted ?c) (not (full ?c)) (spill) (not (mopped))))
   (:action mop :parameters () :precondition (spill) :effect (and (mopped) (not (spill))))
   (:action dry :parameters () :precondition (and (mopped) (not (spill))) :effect (not (mopped)))
   (:action inspect :parameters () :precondition (and) :effect (inspected))
   (:action file :parameters () :precondition (inspected) :effect (not (inspected)))))",
                           R"(
  (define (problem spills-2) (:domain spills) (:objects red blue - can) (:init (full red) (full blue) (mopped))
   (:goal (and (painted red) (painted blue) (not (mopped)))) (:constraints (sometime-after (spill) (mopped)))))"};

const Task kSpillsDriedUntyped = untyped(kSpillsDried, "can", false);

const Task kDurativeSpillsDried = {R"(
  (define (domain spills) (:requirements :strips :typing :durative-actions :negative-preconditions :constraints)
   (:types can) (:predicates (painted ?c - can) (spill) (mopped) (full ?c - can))
   (:durative-action paint :parameters (?c - can) :duration (= ?duration 3) :condition (at start (full ?c))
    :effect (and (at start (not (full ?c))) (at end (painted ?c)) (at end (spill)) (at end (not (mopped)))))
   (:durative-action mop :parameters () :duration (= ?duration 2) :condition (at start (spill))
    :effect (and (at end (mopped)) (at end (not (spill)))))
   (:durative-action dry :parameters () :duration (= ?duration 4)
    :condition (and (at start (mopped)) (over all (not (spill)))) :effect (at end (not (mopped))))))",
                                   kSpillsDried.problem};

INSTANTIATE_TEST_SUITE_P(
    AfterTheGoals, HardConstraint,
    ::testing::Values(
        Constrained{"GoalDeniesTheSecond", kSpillsDried},
        Constrained{"GoalDeniesTheSecondUntypedOneCan",
                    with_problem(with_problem(with_problem(kSpillsDriedUntyped, "(full red) (full blue)", "(full red)"),
                                              "(painted red) (painted blue)", "(painted red)"),
                                 "red blue", "red")},
        Constrained{"GoalDeniesTheSecondThreeCans",
                    with_problem(with_problem(kSpillsDried, "red blue - can", "red blue green - can"), "(full blue)",
                                 "(full blue) (full green)")},
        Constrained{"GoalDeniesTheSecondDurative", kDurativeSpillsDried},
        Constrained{"GoalsDenyTheSecondsOfTwo",
                    with_problem(with_problem(kSpillsDried, "(not (mopped))", "(not (mopped)) (not (inspected))"),
                                 "(sometime-after (spill) (mopped))",
                                 "(and (sometime-after (spill) (mopped)) (sometime-after (mopped) (inspected)))")},
        Constrained{"GoalNeedsTheSecond", with_problem(kSpillsDried, "(not (mopped))", "(mopped)")}),
    row_name);

// Every pick rings the alarm, which has to be silenced after the last one. The guessed groups hold
// the alarm with the reset and a crate in the hand with the reset, so some targets that keep the
// constraint clash with the goals (a crate held and packed) or with each other.
const Task kFragile = {R"(
  (define (domain fragile) (:requirements :strips :typing :negative-preconditions :constraints) (:types crate)
   (:predicates (on-shelf ?c - crate) (packed ?c - crate) (alarm) (reset) (holding ?c - crate) (free))
   (:action pick :parameters (?c - crate) :precondition (and (on-shelf ?c) (free))
    :effect (and (holding ?c) (not (on-shelf ?c)) (not (free)) (alarm) (not (reset))))
   (:action pack :parameters (?c - crate) :precondition (and (holding ?c) (reset))
    :effect (and (packed ?c) (not (holding ?c)) (free)))
   (:action silence :parameters () :precondition (alarm) :effect (and (not (alarm)) (reset)))))",
                       R"(
  (define (problem fragile-1) (:domain fragile) (:objects vase lamp bowl - crate)
   (:init (on-shelf vase) (on-shelf lamp) (on-shelf bowl) (free) (reset))
   (:goal (and (packed vase) (packed lamp) (packed bowl))) (:constraints (sometime-after (alarm) (reset)))))"};

const Task kDurativeFragile = {R"(
  (define (domain fragile) (:requirements :strips :typing :durative-actions :negative-preconditions :constraints)
   (:types crate) (:predicates (on-shelf ?c - crate) (packed ?c - crate) (alarm) (reset) (holding ?c - crate) (free))
   (:durative-action pick :parameters (?c - crate) :duration (= ?duration 2)
    :condition (and (at start (on-shelf ?c)) (at start (free)))
    :effect (and (at end (holding ?c)) (at start (not (on-shelf ?c))) (at start (not (free))) (at end (alarm))
                 (at end (not (reset)))))
   (:durative-action pack :parameters (?c - crate) :duration (= ?duration 3)
    :condition (and (at start (holding ?c)) (over all (reset)))
    :effect (and (at end (packed ?c)) (at start (not (holding ?c))) (at end (free))))
   (:durative-action silence :parameters () :duration (= ?duration 1)
    :condition (at start (alarm)) :effect (and (at end (not (alarm))) (at end (reset))))))",
                               kFragile.problem};

// Each crate has a flag of its own, which no other group shares.
const Task kFlaggedCrates = {R"(
  (define (domain tagged) (:requirements :strips :typing :negative-preconditions :constraints) (:types crate)
   (:predicates (on-shelf ?c - crate) (packed ?c - crate) (flagged ?c - crate) (cleared ?c - crate)
    (holding ?c - crate) (free))
   (:action pick :parameters (?c - crate) :precondition (and (on-shelf ?c) (free))
    :effect (and (holding ?c) (not (on-shelf ?c)) (not (free)) (flagged ?c) (not (cleared ?c))))
   (:action pack :parameters (?c - crate) :precondition (and (holding ?c) (cleared ?c))
    :effect (and (packed ?c) (not (holding ?c)) (free)))
   (:action clear :parameters (?c - crate) :precondition (flagged ?c) :effect (and (not (flagged ?c)) (cleared ?c)))))",
                             R"(
  (define (problem tagged-1) (:domain tagged) (:objects vase lamp bowl - crate)
   (:init (on-shelf vase) (on-shelf lamp) (on-shelf bowl) (free))
   (:goal (and (packed vase) (packed lamp) (packed bowl)))
   (:constraints (forall (?c - crate) (sometime-after (flagged ?c) (cleared ?c))))))"};

INSTANTIATE_TEST_SUITE_P(
    TargetsApartFromTheGoals, HardConstraint,
    ::testing::Values(
        Constrained{"AfterEachOfThreeAlarms", kFragile},
        Constrained{"AfterOneAlarm",
                    with_problem(with_problem(with_problem(kFragile, "vase lamp bowl - crate", "vase - crate"),
                                              "(on-shelf vase) (on-shelf lamp) (on-shelf bowl)", "(on-shelf vase)"),
                                 "(and (packed vase) (packed lamp) (packed bowl))", "(packed vase)")},
        Constrained{"AfterEachAlarmUntyped", untyped(kFragile, "crate")},
        Constrained{"AfterEachAlarmDurative", kDurativeFragile},
        Constrained{"AfterEachAlarmAndAnEndState",
                    with_problem(kFragile, "(sometime-after (alarm) (reset))",
                                 "(and (sometime-after (alarm) (reset)) (at end (free)))")},
        Constrained{"AfterEachCratesOwnFlag", kFlaggedCrates}),
    row_name);

// The cart is emptied only after the last bed is stripped, and the report filed after that. Keeping the
// cart full out of the targets would keep the beds dirty, so the targets are given up, and the
// goals are planned for with the constraints' markers alone.
const Task kLinen = {R"(
  (define (domain linen) (:requirements :strips :typing :negative-preconditions :constraints) (:types bed)
   (:predicates (dirty ?b - bed) (made ?b - bed) (cart-full) (cart-emptied))
   (:action strip :parameters (?b - bed) :precondition (dirty ?b)
    :effect (and (not (dirty ?b)) (cart-full) (not (cart-emptied))))
   (:action make-bed :parameters (?b - bed) :precondition (not (dirty ?b)) :effect (made ?b))
   (:action empty-cart :parameters () :precondition (cart-full) :effect (and (not (cart-full)) (cart-emptied)))
   (:action file-report :parameters () :precondition (cart-emptied) :effect (not (cart-emptied)))))",
                     R"(
  (define (problem linen-1) (:domain linen) (:objects b1 b2 b3 - bed) (:init (dirty b1) (dirty b2) (dirty b3))
   (:goal (and (made b1) (made b2) (made b3)))
   (:constraints (and (sometime-after (cart-full) (cart-emptied)) (at end (not (cart-emptied)))))))"};

const Task kDurativeLinen = {R"(
  (define (domain linen) (:requirements :strips :typing :durative-actions :negative-preconditions :constraints)
   (:types bed) (:predicates (dirty ?b - bed) (made ?b - bed) (cart-full) (cart-emptied))
   (:durative-action strip :parameters (?b - bed) :duration (= ?duration 2) :condition (at start (dirty ?b))
    :effect (and (at end (not (dirty ?b))) (at end (cart-full)) (at end (not (cart-emptied)))))
   (:durative-action make-bed :parameters (?b - bed) :duration (= ?duration 3)
    :condition (at start (not (dirty ?b))) :effect (at end (made ?b)))
   (:durative-action empty-cart :parameters () :duration (= ?duration 1) :condition (at start (cart-full))
    :effect (and (at end (not (cart-full))) (at end (cart-emptied))))
   (:durative-action file-report :parameters () :duration (= ?duration 1)
    :condition (at start (cart-emptied)) :effect (at end (not (cart-emptied))))))",
                             kLinen.problem};

const Task kSpillsDriedAtEnd =
    with_problem(with_problem(kSpillsDried, " (not (mopped))))", "))"), "(sometime-after (spill) (mopped))",
                 "(and (sometime-after (spill) (mopped)) (at end (not (mopped))))");

INSTANTIATE_TEST_SUITE_P(
    GivingUpTargets, HardConstraint,
    ::testing::Values(Constrained{"SometimeAfterAndAnEndState", kLinen},
                      Constrained{"SometimeAfterAlone", with_problem(kLinen,
                                                                     "(and (sometime-after (cart-full) (cart-emptied)) "
                                                                     "(at end (not (cart-emptied))))",
                                                                     "(sometime-after (cart-full) (cart-emptied))")},
                      Constrained{"SometimeAfterOneBed",
                                  with_problem(with_problem(with_problem(kLinen, "b1 b2 b3 - bed", "b1 - bed"),
                                                            "(dirty b1) (dirty b2) (dirty b3)", "(dirty b1)"),
                                               "(and (made b1) (made b2) (made b3))", "(made b1)")},
                      Constrained{"SometimeAfterUntyped", untyped(kLinen, "bed")},
                      Constrained{"SometimeAfterDurative", kDurativeLinen}),
    row_name);

// The end state, not the goal, denies the second condition, and a target of the goals kept it in the
// first plan: the stages after the goals have to keep it anew.
INSTANTIATE_TEST_SUITE_P(
    EndStateAfterTheGoals, HardConstraint,
    ::testing::Values(Constrained{"DeniesTheSecond", kSpillsDriedAtEnd},
                      Constrained{
                          "DeniesTheSecondThreeCans",
                          with_problem(with_problem(kSpillsDriedAtEnd, "red blue - can", "red blue green - can"),
                                       "(full blue)", "(full blue) (full green)")},
                      Constrained{"DeniesTheSecondUntypedOneCan",
                                  with_problem(with_problem(with_problem(untyped(kSpillsDriedAtEnd, "can", false),
                                                                         "(full red) (full blue)", "(full red)"),
                                                            "(painted red) (painted blue)", "(painted red)"),
                                               "red blue", "red")},
                      Constrained{"DeniesTheSecondDurative",
                                  with_problem(with_problem(kDurativeSpillsDried, " (not (mopped))))", "))"),
                                               "(sometime-after (spill) (mopped))",
                                               "(and (sometime-after (spill) (mopped)) (at end (not (mopped))))")}),
    row_name);

// Every way leads through `a`, so a stage planned for one constraint alone passes the places of
// the others in the wrong order.
const Task kRoads = {kDetour.domain, R"(
  (define (problem r2) (:domain roads) (:objects a b c e f - place)
   (:init (at a) (road a b) (road a e) (road e a) (road a f) (road f a) (road b c) (road c b))
   (:goal (at c)) (:constraints (and (sometime-before (at b) (at e)) (sometime-before (at e) (at f))))))"};

const Task kRoadsBack = {kDetour.domain, R"(
  (define (problem r3) (:domain roads) (:objects a b c d e f - place)
   (:init (at a) (road a b) (road a e) (road e a) (road b c) (road c b) (road b a) (road a d) (road d a)
    (road a f) (road f a))
   (:goal (at a)) (:constraints (and (sometime (at c)) (sometime-before (at b) (at e))))))"};

const Task kDurativeRoads = {R"(
  (define (domain roads) (:requirements :strips :typing :durative-actions :constraints) (:types place)
   (:predicates (at ?p - place) (road ?a ?b - place))
   (:durative-action go :parameters (?a ?b - place) :duration (= ?duration 2)
    :condition (and (at start (at ?a)) (over all (road ?a ?b)))
    :effect (and (at start (not (at ?a))) (at end (at ?b))))))",
                             kRoads.problem};

const Task kWalkers = {R"(
  (define (domain walkers) (:requirements :strips :typing :constraints) (:types walker place)
   (:predicates (at ?w - walker ?p - place) (road ?a ?b - place))
   (:action go :parameters (?w - walker ?a ?b - place) :precondition (and (at ?w ?a) (road ?a ?b))
    :effect (and (at ?w ?b) (not (at ?w ?a))))))",
                       R"(
  (define (problem r10) (:domain walkers) (:objects ann bob cy - walker a b c e f - place)
   (:init (at ann a) (at bob a) (at cy a) (road a b) (road a e) (road e a) (road a f) (road f a) (road b c) (road c b))
   (:goal (and (at ann c) (at bob c) (at cy c)))
   (:constraints (and (sometime-before (at ann b) (at bob e)) (sometime-before (at bob e) (at cy f))))))"};

// The walkers are apart, so the scheduler could move a step of one past a step of another.
const Task kDurativeWalkers = {R"(
  (define (domain walkers) (:requirements :strips :typing :durative-actions :constraints) (:types walker place)
   (:predicates (at ?w - walker ?p - place) (road ?a ?b - place))
   (:durative-action go :parameters (?w - walker ?a ?b - place) :duration (= ?duration 2)
    :condition (and (at start (at ?w ?a)) (over all (road ?a ?b)))
    :effect (and (at start (not (at ?w ?a))) (at end (at ?w ?b))))))",
                               kWalkers.problem};

INSTANTIATE_TEST_SUITE_P(
    InTurn, HardConstraint,
    ::testing::Values(
        Constrained{"TwoSometimeBefores", kRoads},
        Constrained{"ThreeSometimeBefores",
                    with_problem(with_problem(with_problem(kRoads, "e f - place", "e f g - place"), "(road f a)",
                                              "(road f a) (road a g) (road g a)"),
                                 "(sometime-before (at e) (at f))",
                                 "(sometime-before (at e) (at f)) (sometime-before (at f) (at g))")},
        Constrained{"TwoSometimeBeforesUntyped", untyped(kRoads, "place", false)},
        Constrained{"TwoSometimeBeforesDurative", kDurativeRoads},
        Constrained{"TwoSometimeBeforesThreeWalkers", kWalkers},
        Constrained{"TwoSometimeBeforesThreeWalkersDurative", kDurativeWalkers},
        Constrained{"SometimeAndSometimeBefore", kRoadsBack},
        Constrained{"WithAtMostOnceAndAlways",
                    with_problem(kRoadsBack, "(sometime-before (at b) (at e))",
                                 "(sometime-before (at b) (at e)) (at-most-once (at e)) (always (not (at d)))")},
        Constrained{"WithSometimeAfter",
                    with_problem(kRoadsBack, "(sometime-before (at b) (at e))",
                                 "(sometime-before (at b) (at e)) (sometime-after (at c) (at f))")},
        Constrained{"TwoSometimes", with_problem(kRoadsBack, "(sometime-before (at b) (at e))", "(sometime (at e))")}),
    row_name);

// Each side room is reached only through the first place of the next constraint, and the last one
// from the hall, so the plan visits them from the last to the first: the stages have to go in the
// opposite order of the constraints. Up to four stages have few enough orders to try them all.
Task side_rooms_behind_first_places(const Task& roads, int count) {
  std::string places = "h g";
  std::string ways = "(road p1 g) (road g p1)";
  std::string constraints;
  for (int room = 1; room <= count; ++room) {
    const std::string first = "p" + std::to_string(room);
    const std::string side = "s" + std::to_string(room);
    const std::string behind = room < count ? "p" + std::to_string(room + 1) : "h";
    places += " " + first + " " + side;
    ways += " (road h " + first + ") (road " + first + " h) (road " + behind + " " + side + ") (road " + side + " " +
            behind + ")";
    constraints += " (sometime-before (at " + first + ") (at " + side + "))";
  }
  return {roads.domain, "(define (problem side-rooms) (:domain roads) (:objects " + places +
                            " - place) (:init (at h) " + ways + ") (:goal (at g)) (:constraints (and" + constraints +
                            ")))"};
}

TEST(HardConstraintStages, GoInTheOrderThatTheWaysAllow) {
  for (const bool durative : {false, true}) {
    for (int count = 3; count <= 8; ++count) {
      SCOPED_TRACE(std::to_string(count) + " sometime-befores" + (durative ? ", durative" : ""));
      EXPECT_TRUE(IsSolved(solve(side_rooms_behind_first_places(durative ? kDurativeRoads : kDetour, count))));
    }
  }
}

// The road tasks with a timed literal. One that changes a fact that neither a constraint nor the
// goal reads leaves the plan through the stages as it was.
Task with_literal(const Task& task, std::string_view literal) {
  const Task timed = with_domain(with_domain(task, ":constraints)", ":constraints :timed-initial-literals)"),
                                 "(road ?a ?b - place))", "(road ?a ?b - place) (sunny))");
  return with_problem(timed, "(road c b))", "(road c b) " + std::string(literal) + ")");
}

INSTANTIATE_TEST_SUITE_P(
    WithALiteralThatNoConstraintReads, HardConstraint,
    ::testing::Values(Constrained{"SometimeBeforeOffTheGoal", with_literal(kDetour, "(at 1000 (sunny))")},
                      Constrained{"SometimeBeforeOffTheGoalNoLongerSunny",
                                  with_literal(kDetour, "(sunny) (at 1000 (not (sunny)))")},
                      Constrained{"ARoadOpenedLate", with_literal(kDetour, "(at 1000 (road e b))")},
                      Constrained{"TwoSometimeBefores", with_literal(kRoads, "(at 1000 (sunny))")},
                      Constrained{"TwoSometimeBeforesDurative", with_literal(kDurativeRoads, "(at 1000 (sunny))")},
                      Constrained{"TwoSometimeBeforesThreeWalkers", with_literal(kWalkers, "(at 1000 (sunny))")}),
    row_name);

class LiteralReadByAConstraint : public ::testing::TestWithParam<Constrained> {};

// The stages do not see when such a literal comes, so they are not tried; a plan written all the
// same is valid.
TEST_P(LiteralReadByAConstraint, GivesNoInvalidPlan) {
  const Outcome outcome = solve(GetParam().task);
  EXPECT_TRUE(outcome.plan ? IsSolved(outcome) : EndsWithoutPlan(outcome, 0, "No plan found."));
}

INSTANTIATE_TEST_SUITE_P(Roads, LiteralReadByAConstraint,
                         ::testing::Values(Constrained{"SecondComesLate", with_literal(kDetour, "(at 1000 (at e))")},
                                           Constrained{"SecondComesEarly", with_literal(kDetour, "(at 2 (at e))")},
                                           Constrained{"FirstTakenAway", with_literal(kDetour, "(at 3 (not (at b)))")},
                                           Constrained{"GoalTakenAway", with_literal(kDetour, "(at 50 (not (at c)))")},
                                           Constrained{"OfTwoSometimeBefores", with_literal(kRoads, "(at 4 (at f))")},
                                           Constrained{"Durative", with_literal(kDurativeRoads, "(at 1000 (at e))")}),
                         row_name);

// Signing and discharging need only the dose, so the scheduler could run them side by side, and the
// shorter discharge would end before the signature.
const Task kClinic = {R"(
  (define (domain clinic) (:requirements :strips :typing :durative-actions :constraints) (:types patient)
   (:predicates (dosed ?p - patient) (signed ?p - patient) (discharged ?p - patient) (filed ?p - patient))
   (:durative-action dose :parameters (?p - patient) :duration (= ?duration 2) :condition (and)
    :effect (at end (dosed ?p)))
   (:durative-action sign :parameters (?p - patient) :duration (= ?duration 4) :condition (at start (dosed ?p))
    :effect (at end (signed ?p)))
   (:durative-action file :parameters (?p - patient) :duration (= ?duration 1) :condition (at start (dosed ?p))
    :effect (at end (filed ?p)))
   (:durative-action discharge :parameters (?p - patient) :duration (= ?duration 2) :condition (at start (dosed ?p))
    :effect (at end (discharged ?p)))))",
                      R"(
  (define (problem clinic-1) (:domain clinic) (:objects kim - patient) (:goal (discharged kim))
   (:constraints (sometime-before (discharged kim) (signed kim)))))"};

INSTANTIATE_TEST_SUITE_P(
    InTurnWhenScheduled, HardConstraint,
    ::testing::Values(
        Constrained{"SometimeBefore", kClinic},
        Constrained{"SometimeBeforeForEachOfThree",
                    with_problem(with_problem(with_problem(kClinic, "kim - patient", "kim lee max - patient"),
                                              "(:goal (discharged kim))",
                                              "(:goal (and (discharged kim) (discharged lee) (discharged max)))"),
                                 "(sometime-before (discharged kim) (signed kim))",
                                 "(forall (?p - patient) (sometime-before (discharged ?p) (signed ?p)))")},
        Constrained{"TwoSometimeBefores", with_problem(kClinic, "(sometime-before (discharged kim) (signed kim))",
                                                       "(and (sometime-before (discharged kim) (signed kim)) "
                                                       "(sometime-before (discharged kim) (filed kim)))")},
        Constrained{"SometimeAfter", with_problem(with_problem(kClinic, "(:goal (discharged kim))",
                                                               "(:goal (and (filed kim) (signed kim)))"),
                                                  "(sometime-before (discharged kim) (signed kim))",
                                                  "(sometime-after (signed kim) (filed kim))")}),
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
