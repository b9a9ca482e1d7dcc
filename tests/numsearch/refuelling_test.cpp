// Tasks in which a step refills what others use up. The state after the refill has the same facts
// as the one before it and, of the fluent, more than any test needs; but the plan goes on to spend
// that surplus, so the duplicate test must not take the one for a repeat of the other.
#include <string>
#include <vector>

#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

using Variant = NamedTask;

class Refuelling : public ::testing::TestWithParam<Variant> {};

TEST_P(Refuelling, IsSolved) { EXPECT_TRUE(IsSolved(solve(GetParam().task))); }

// Two drives from home reach b, and the battery holds one: the robot has to recharge first.
const Task kRecharge = {R"(
  (define (domain recharge) (:requirements :typing :fluents) (:types spot)
   (:predicates (bot-at ?s - spot) (dock ?s - spot) (aisle ?a ?b - spot) (seen ?s - spot))
   (:functions (battery))
   (:action drive :parameters (?a ?b - spot)
    :precondition (and (bot-at ?a) (aisle ?a ?b) (>= (battery) 1))
    :effect (and (bot-at ?b) (not (bot-at ?a)) (seen ?b) (decrease (battery) 1)))
   (:action recharge :parameters (?s - spot) :precondition (and (bot-at ?s) (dock ?s))
    :effect (and (increase (battery) 10)))))",
                        R"(
  (define (problem recharge-1) (:domain recharge) (:objects home a b - spot)
   (:init (bot-at home) (dock home) (aisle home a) (aisle a home) (aisle a b) (aisle b a) (= (battery) 1))
   (:goal (and (seen b)))))"};

const Task kUntyped = with_problem(with_domain(with_domain(kRecharge, "(:requirements :typing :fluents) (:types spot)",
                                                           "(:requirements :strips :fluents)"),
                                               " - spot)", ")"),
                                   "home a b - spot", "home a b");

// The same drives as durative actions, which use the charge at their start or at their end.
const Task kDurative = {R"(
  (define (domain recharge) (:requirements :typing :fluents :durative-actions) (:types spot)
   (:predicates (bot-at ?s - spot) (dock ?s - spot) (aisle ?a ?b - spot) (seen ?s - spot))
   (:functions (battery))
   (:durative-action drive :parameters (?a ?b - spot) :duration (= ?duration 2)
    :condition (and (at start (bot-at ?a)) (over all (aisle ?a ?b)) (at start (>= (battery) 1)))
    :effect (and (at start (not (bot-at ?a))) (at end (bot-at ?b)) (at end (seen ?b)) (WHEN (decrease (battery) 1))))
   (:durative-action recharge :parameters (?s - spot) :duration (= ?duration 3)
    :condition (and (over all (bot-at ?s)) (over all (dock ?s)))
    :effect (at end (increase (battery) 10)))))",
                        kRecharge.problem};

// Each drive heats the motor, which must be at most 1 to drive; cooling at the dock brings it down.
const Task kHeat =
    with_problem(with_domain(with_domain(with_domain(with_domain(kRecharge, "(>= (battery) 1)", "(<= (heat) 1)"),
                                                     "(decrease (battery) 1)", "(increase (heat) 1)"),
                                         "(increase (battery) 10)", "(assign (heat) 0)"),
                             "(:functions (battery))", "(:functions (heat))"),
                 "(= (battery) 1)", "(= (heat) 1)");

// The robot sprays a and b, with water for one spray and a charge for one drive.
const Task kSprayer = with_problem(
    with_domain(with_domain(with_domain(kRecharge, "(:functions (battery))", "(:functions (battery) (water))"),
                            "(seen ?s - spot))", "(seen ?s - spot) (sprayed ?s - spot))"),
                "(:action recharge", R"((:action spray :parameters (?s - spot)
    :precondition (and (bot-at ?s) (>= (water) 1)) :effect (and (sprayed ?s) (decrease (water) 1)))
   (:action refill :parameters (?s - spot) :precondition (and (bot-at ?s) (dock ?s)) :effect (increase (water) 10))
   (:action recharge)"),
    "(= (battery) 1))", "(= (battery) 1) (= (water) 1))");

const Task kSprayerTask = with_problem(kSprayer, "(seen b)", "(sprayed a) (sprayed b)");

// Recharging costs, and the plan's cost is to be small.
const Task kCosted = with_problem(
    with_problem(with_domain(with_domain(kRecharge, "(:functions (battery))", "(:functions (battery) (total-cost))"),
                             "(increase (battery) 10)", "(increase (battery) 10) (increase (total-cost) 5)"),
                 "(= (battery) 1))", "(= (battery) 1) (= (total-cost) 0))"),
    "(:goal (and (seen b)))", "(:goal (and (seen b))) (:metric minimize (total-cost))");

// The dock fills a cell, which no test reads, and the cell is emptied into the battery anywhere.
const Task kCell =
    with_problem(with_domain(with_domain(kRecharge, "(:functions (battery))", "(:functions (battery) (cell))"),
                             "(increase (battery) 10)))", R"((increase (cell) 5)))
   (:action discharge :parameters () :precondition (and)
    :effect (and (increase (battery) (cell)) (assign (cell) 0))))"),
                 "(= (battery) 1))", "(= (battery) 1) (= (cell) 0))");

const Task kFourDrives = with_problem(
    with_problem(with_problem(with_problem(kRecharge, "home a b - spot", "home a b c d - spot"), "(aisle b a)",
                              "(aisle b a) (aisle b c) (aisle c b) (aisle c d) (aisle d c)"),
                 "(seen b)", "(seen d)"),
    "(= (battery) 1)", "(= (battery) 3)");

// Two robots, each charged to 6 at the dock, and a leg that costs a fluent's worth.
const Task kFleet = {R"(
  (define (domain fleet) (:requirements :typing :fluents) (:types robot spot)
   (:predicates (at ?r - robot ?s - spot) (dock ?s - spot) (aisle ?a ?b - spot) (visited ?r - robot ?s - spot))
   (:functions (charge ?r - robot) (per-leg))
   (:action move :parameters (?r - robot ?a ?b - spot)
    :precondition (and (at ?r ?a) (aisle ?a ?b) (>= (charge ?r) (per-leg)))
    :effect (and (at ?r ?b) (not (at ?r ?a)) (visited ?r ?b) (decrease (charge ?r) (per-leg))))
   (:action plug :parameters (?r - robot ?s - spot) :precondition (and (at ?r ?s) (dock ?s))
    :effect (assign (charge ?r) 6))))",
                     R"(
  (define (problem fleet-1) (:domain fleet) (:objects r1 r2 - robot s0 s1 s2 s3 - spot)
   (:init (at r1 s0) (at r2 s0) (dock s0) (aisle s0 s1) (aisle s1 s0) (aisle s1 s2) (aisle s2 s1) (aisle s2 s3)
    (aisle s3 s2) (= (charge r1) 2) (= (charge r2) 3) (= (per-leg) 2))
   (:goal (and (visited r1 s3) (visited r2 s2)))))"};

// Six steps along a line with a dock at the start and one halfway; a charge adds 2 to at most 3.
const Task kLine = {R"(
  (define (domain line) (:requirements :strips :fluents)
   (:predicates (at ?s) (next ?a ?b) (dock ?s))
   (:functions (battery))
   (:action go :parameters (?a ?b) :precondition (and (at ?a) (next ?a ?b) (> (battery) 0))
    :effect (and (at ?b) (not (at ?a)) (decrease (battery) 1)))
   (:action charge :parameters (?s) :precondition (and (at ?s) (dock ?s) (<= (battery) 3))
    :effect (increase (battery) 2))))",
                    R"(
  (define (problem line-1) (:domain line) (:objects s0 s1 s2 s3 s4 s5 s6)
   (:init (at s0) (dock s0) (dock s3) (next s0 s1) (next s1 s2) (next s2 s3) (next s3 s4) (next s4 s5) (next s5 s6)
    (= (battery) 1))
   (:goal (at s6))))"};

// A lorry loads one or two units of bulk at the yard and sells one in town, two drives away; each
// drive burns a unit of fuel and one for each unit on board, so that only the small load gets
// there. The larger load has more of what the sale needs but is no better for it.
const Task kBulk = {R"(
  (define (domain bulk) (:requirements :typing :fluents) (:types place)
   (:predicates (at ?p - place) (road ?a ?b - place) (depot ?p - place) (market ?p - place))
   (:functions (fuel) (cargo) (sold))
   (:action load-one :parameters (?p - place) :precondition (and (at ?p) (depot ?p)) :effect (increase (cargo) 1))
   (:action load-two :parameters (?p - place) :precondition (and (at ?p) (depot ?p)) :effect (increase (cargo) 2))
   (:action drive :parameters (?a ?b - place) :precondition (and (at ?a) (road ?a ?b) (>= (fuel) 1))
    :effect (and (at ?b) (not (at ?a)) (decrease (fuel) (+ 1 (cargo)))))
   (:action sell :parameters (?p - place) :precondition (and (at ?p) (market ?p) (>= (cargo) 1))
    :effect (and (decrease (cargo) 1) (increase (sold) 1)))))",
                    R"(
  (define (problem bulk-1) (:domain bulk) (:objects yard mid town - place)
   (:init (at yard) (depot yard) (market town) (road yard mid) (road mid town) (= (fuel) 3) (= (cargo) 0) (= (sold) 0))
   (:goal (>= (sold) 1))))"};

// A spare battery is swapped in, and charged only while it holds less than 4: the spare is both
// tested and carried into the battery, so a state with a fuller spare is no repeat of one with less.
const Task kSwap = {R"(
  (define (domain swap) (:requirements :typing :fluents) (:types spot)
   (:predicates (at ?s - spot) (link ?a ?b - spot) (depot ?s - spot))
   (:functions (battery) (spare))
   (:action go :parameters (?a ?b - spot) :precondition (and (at ?a) (link ?a ?b) (> (battery) 0))
    :effect (and (at ?b) (not (at ?a)) (decrease (battery) 1)))
   (:action swap :parameters (?s - spot) :precondition (and (at ?s) (depot ?s))
    :effect (and (assign (battery) (spare)) (assign (spare) (battery))))
   (:action charge-spare :parameters (?s - spot) :precondition (and (at ?s) (depot ?s) (< (spare) 4))
    :effect (increase (spare) 1))))",
                    R"(
  (define (problem swap-1) (:domain swap) (:objects s0 s1 s2 s3 - spot)
   (:init (at s0) (depot s0) (link s0 s1) (link s1 s2) (link s2 s3) (= (battery) 1) (= (spare) 2))
   (:goal (at s3))))"};

INSTANTIATE_TEST_SUITE_P(
    CarriedIntoAnotherFluent, Refuelling,
    ::testing::Values(
        Variant{"OneAndOneBurnt", kBulk},
        Variant{"BurntByTheLoadAlone",
                with_problem(with_domain(kBulk, "(+ 1 (cargo))", "(cargo)"), "(= (fuel) 3)", "(= (fuel) 2)")},
        Variant{"LoadOfAFunctionsWorth",
                with_problem(with_domain(with_domain(kBulk, "(increase (cargo) 2)", "(increase (cargo) (batch))"),
                                         "(sold))", "(sold) (batch))"),
                             "(= (sold) 0)", "(= (sold) 0) (= (batch) 2)")},
        Variant{"DurativeDrives",
                with_domain(
                    with_domain(kBulk, ":fluents)", ":fluents :durative-actions)"),
                    R"((:action drive :parameters (?a ?b - place) :precondition (and (at ?a) (road ?a ?b) (>= (fuel) 1))
    :effect (and (at ?b) (not (at ?a)) (decrease (fuel) (+ 1 (cargo)))))",
                    R"((:durative-action drive :parameters (?a ?b - place) :duration (= ?duration 2)
    :condition (and (at start (at ?a)) (over all (road ?a ?b)) (at start (>= (fuel) 1)))
    :effect (and (at start (not (at ?a))) (at end (at ?b)) (at start (decrease (fuel) (+ 1 (cargo))))))")},
        Variant{"OnlySmallLoads", with_domain(kBulk,
                                              "(:action load-two :parameters (?p - place) :precondition (and (at ?p) "
                                              "(depot ?p)) :effect (increase (cargo) 2))",
                                              "")},
        Variant{"LoadCappedFromAbove",
                with_domain(with_domain(kBulk, "(depot ?p)) :effect (increase (cargo) 1)",
                                        "(depot ?p) (<= (cargo) 2)) :effect (increase (cargo) 1)"),
                            "(depot ?p)) :effect (increase (cargo) 2)",
                            "(depot ?p) (<= (cargo) 1)) :effect (increase (cargo) 2)")},
        Variant{"SpareSwappedIn", kSwap},
        Variant{"SpareChargedByTwo", with_domain(kSwap, "(< (spare) 4))\n    :effect (increase (spare) 1)",
                                                 "(<= (spare) 2))\n    :effect (increase (spare) 2)")}),
    row_name);

INSTANTIATE_TEST_SUITE_P(
    RechargedState, Refuelling,
    ::testing::Values(
        Variant{"EmptyBattery", with_problem(kRecharge, "(= (battery) 1)", "(= (battery) 0)")},
        Variant{"OneDriveLeft", kRecharge},
        Variant{"BoundOfTwo", with_problem(with_domain(kRecharge, "(>= (battery) 1)", "(>= (battery) 2)"),
                                           "(= (battery) 1)", "(= (battery) 2)")},
        Variant{"RechargeByAssignment", with_domain(kRecharge, "(increase (battery) 10)", "(assign (battery) 10)")},
        Variant{"DrainByNegativeIncrease", with_domain(kRecharge, "(decrease (battery) 1)", "(increase (battery) -1)")},
        Variant{"ConditionalDrain",
                with_domain(with_domain(kRecharge, ":fluents)", ":fluents :conditional-effects)"),
                            "(decrease (battery) 1)", "(when (aisle ?b ?a) (decrease (battery) 1))")},
        Variant{"ConditionalRecharge",
                with_domain(with_domain(with_domain(kRecharge, ":fluents)", ":fluents :conditional-effects)"),
                                        "(and (bot-at ?s) (dock ?s))", "(bot-at ?s)"),
                            "(and (increase (battery) 10))", "(when (dock ?s) (increase (battery) 10))")},
        Variant{"DrainAtStart", with_domain(kDurative, "WHEN", "at start")},
        Variant{"DrainAtEnd", with_domain(kDurative, "WHEN", "at end")}, Variant{"Untyped", kUntyped},
        Variant{"FourDrivesOnThree", kFourDrives},
        Variant{"ChargeCappedFromAbove",
                with_domain(kRecharge, "(and (bot-at ?s) (dock ?s))", "(and (bot-at ?s) (dock ?s) (<= (battery) 5))")},
        Variant{"HeatCooledByAssignment", kHeat},
        Variant{"HeatCooledByDecrease", with_domain(kHeat, "(assign (heat) 0)", "(decrease (heat) 1)")},
        Variant{"BatteryAndWater", kSprayerTask}, Variant{"RechargeWithACost", kCosted},
        Variant{"ChargeStoredInACell", kCell}, Variant{"TwoRobots", kFleet}, Variant{"LineWithTwoDocks", kLine}),
    row_name);

// A charge adds one at the dock, and each drive uses one: the plan charges as often as it drives.
const char* const kChargeByOne = R"(
  (define (domain charge-by-one) (:requirements :typing :fluents) (:types spot)
   (:predicates (at ?s - spot) (next ?a ?b - spot) (dock ?s - spot) (seen ?s - spot))
   (:functions (battery))
   (:action drive :parameters (?a ?b - spot) :precondition (and (at ?a) (next ?a ?b) (>= (battery) 1))
    :effect (and (at ?b) (not (at ?a)) (seen ?b) (decrease (battery) 1)))
   (:action recharge :parameters (?s - spot) :precondition (and (at ?s) (dock ?s))
    :effect (increase (battery) 1))))";

Task charge_by_one(const std::string& spots, const std::string& facts, const std::string& goal) {
  return {kChargeByOne, "(define (problem charged) (:domain charge-by-one) (:objects " + spots +
                            " - spot) (:init (at s0-0) (= (battery) 0)" + facts + ") (:goal " + goal + "))"};
}

// A dock at the start of a line of drives.
Task line_of_drives(int drives) {
  std::string spots = "s0-0";
  std::string facts = " (dock s0-0)";
  for (int spot = 1; spot <= drives; ++spot) {
    spots += " s0-" + std::to_string(spot);
    facts += " (next s0-" + std::to_string(spot - 1) + " s0-" + std::to_string(spot) + ")";
  }
  return charge_by_one(spots, facts, "(seen s0-" + std::to_string(drives) + ")");
}

// A square grid with the goal in the far corner and a dock in the near one, or on every spot of the
// left half: there the search that takes enough for as good as more wanders through the many ways
// of the left half until its limit.
Task docked_grid(int side, bool left_half) {
  const auto spot = [](int row, int column) { return " s" + std::to_string(row) + "-" + std::to_string(column); };
  std::string spots;
  std::string facts;
  for (int row = 0; row < side; ++row) {
    for (int column = 0; column < side; ++column) {
      spots += spot(row, column);
      if (left_half ? 2 * column < side : row + column == 0) facts += " (dock" + spot(row, column) + ")";
      if (row + 1 < side)
        facts += " (next" + spot(row, column) + spot(row + 1, column) + ") (next" + spot(row + 1, column) +
                 spot(row, column) + ")";
      if (column + 1 < side)
        facts += " (next" + spot(row, column) + spot(row, column + 1) + ") (next" + spot(row, column + 1) +
                 spot(row, column) + ")";
    }
  }
  return charge_by_one(spots, facts, "(seen" + spot(side - 1, side - 1) + ")");
}

TEST(ChargeByOne, AsOftenAsTheLineNeeds) {
  for (const int drives : {10, 40, 45, 60, 100}) {
    SCOPED_TRACE(std::to_string(drives) + " drives");
    EXPECT_TRUE(IsSolved(solve(line_of_drives(drives))));
  }
}

// A grid of each size is a test of its own: the largest take seconds.
struct Grid {
  int side = 0;
  bool docks_on_the_left_half = false;
};

class ChargeAcross : public ::testing::TestWithParam<Grid> {};

TEST_P(ChargeAcross, TheGrid) {
  EXPECT_TRUE(IsSolved(solve(docked_grid(GetParam().side, GetParam().docks_on_the_left_half))));
}

std::vector<Grid> grids() {
  std::vector<Grid> grids;
  for (const bool left_half : {false, true}) {
    for (int side = 4; side <= 7; ++side) grids.push_back({side, left_half});
  }
  return grids;
}

INSTANTIATE_TEST_SUITE_P(ChargeByOne, ChargeAcross, ::testing::ValuesIn(grids()),
                         [](const ::testing::TestParamInfo<Grid>& grid) {
                           const std::string side = std::to_string(grid.param.side);
                           return side + "By" + side +
                                  (grid.param.docks_on_the_left_half ? "DocksOnTheLeftHalf" : "OneDock");
                         });

// Opening the gate to c cuts the power that the drive through it needs, so c is out of reach while
// the relaxed task reaches it. Each recharge gives a state of more charge and the same facts, without
// end: the search that counts surpluses has to give up on its own, long before its limit.
TEST(ChargeByOne, GivesUpWhereMoreChargeReachesNothingNew) {
  const Task task =
      with_problem(with_domain(kRecharge, "(:action recharge", R"((:action open :parameters () :precondition (bot-at a)
        :effect (and (gate-open) (not (powered))))
       (:action pass :parameters () :precondition (and (bot-at a) (gate-open) (powered) (>= (battery) 1))
        :effect (and (bot-at c) (not (bot-at a)) (seen c) (decrease (battery) 1)))
       (:action recharge)"),
                   "(:goal (and (seen b)))", "(:goal (and (seen c)))");
  const Task gated = with_domain(with_problem(with_problem(task, "home a b - spot", "home a b c - spot"),
                                              "(= (battery) 1)", "(= (battery) 1) (powered)"),
                                 "(seen ?s - spot))", "(seen ?s - spot) (gate-open) (powered))");
  const Outcome outcome = solve(gated, {"-info_search", "1"});
  EXPECT_TRUE(EndsWithoutPlan(outcome, 0, "No plan found."));
  EXPECT_THAT(outcome.out, HasSubstr("without a state of new facts"));
}

// Reaching b is only preferred: the plan that keeps the preference recharges first.
TEST(SoftGoalAfterARecharge, IsKept) {
  const Task task =
      with_problem(with_domain(kRecharge, ":fluents)", ":fluents :preferences)"), "(:goal (and (seen b)))",
                   "(:goal (and (seen a) (preference far (seen b)))) (:metric minimize (is-violated far))");
  const Outcome outcome = solve(task);
  EXPECT_TRUE(IsSolved(outcome));
  EXPECT_EQ(outcome.judged("metric"), 0);
}

}  // namespace
}  // namespace korvex::testing
