// Whole numbers that single precision rounds. The search may then miss every plan, or take one that
// the check rejects; the run says which number it is. A number that only the metric reads costs
// nothing, for the plan check works out the metric in double.
#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

// Two roads, a to b and b to c, with just enough fuel for both.
const Task kDrive = {R"(
  (define (domain drive) (:requirements :typing :fluents) (:types place)
   (:predicates (at ?p - place) (road ?a ?b - place)) (:functions (distance ?a ?b - place) (fuel) (driven))
   (:action drive :parameters (?a ?b - place)
    :precondition (and (at ?a) (road ?a ?b) (>= (fuel) (distance ?a ?b)))
    :effect (and (not (at ?a)) (at ?b) (decrease (fuel) (distance ?a ?b)) (increase (driven) (distance ?a ?b))))))",
                     R"(
  (define (problem drive1) (:domain drive) (:objects a b c - place)
   (:init (at a) (road a b) (road b c) (= (distance a b) 1000000000) (= (distance b c) 7) (= (fuel) 1000000007)
    (= (driven) 0))
   (:goal (at c)) (:metric minimize (driven))))"};

const Task kLongerFirstRoad = with_problem(
    with_problem(kDrive, "(distance a b) 1000000000", "(distance a b) 1000000001"), "1000000007", "1000000008");

// One sale leaves 16777215, which is not below the bound; float rounds the stock to 16777216, so
// that one sale seems to do.
const Task kStock = {R"(
  (define (domain stock) (:requirements :strips :fluents) (:predicates (closed)) (:functions (stock))
   (:action sell :parameters () :precondition (>= (stock) 2) :effect (decrease (stock) 2))
   (:action close :parameters () :precondition (< (stock) 16777215) :effect (closed))))",
                     "(define (problem stock1) (:domain stock) (:init (= (stock) 16777217)) (:goal (closed)))"};

struct Rounded {
  const char* name;
  Task task;
  const char* number;
};

void PrintTo(const Rounded& rounded, std::ostream* out) { *out << rounded.name; }

class RoundedNumber : public ::testing::TestWithParam<Rounded> {};

TEST_P(RoundedNumber, IsNamedWhenNoPlanIsFound) {
  const Outcome outcome = solve(GetParam().task);
  EXPECT_TRUE(EndsWithoutPlan(outcome, 1,
                              std::string("single precision, which cannot hold ") + GetParam().number + " exactly"));
}

INSTANTIATE_TEST_SUITE_P(Tasks, RoundedNumber,
                         ::testing::Values(Rounded{"FuelThatTheSecondRoadNeeds", kDrive, "1000000007"},
                                           Rounded{"DistanceThatTheFuelBoundReads", kLongerFirstRoad, "1000000001"},
                                           Rounded{"StockAboveTheBound", kStock, "16777217"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Named as the file writes it, which "%.17g" would not give, and beyond single precision's range
// as out of it: float cannot hold such a number at all.
// A stock of 100 that never rises above the bound.
Task bound_out_of_reach(const std::string& bound) {
  return with_problem(with_domain(kStock, "(< (stock) 16777215)", "(> (stock) " + bound + ")"), "16777217", "100");
}

TEST(RoundedNumber, IsNamedAsWritten) {
  const std::string beyond = "1" + std::string(39, '0');
  const struct {
    const char* name;
    Task task;
    std::string message;
  } cases[] = {
      {"NegativeStartBeyondTheRange", with_problem(kDrive, "(= (fuel) 1000000007)", "(= (fuel) -" + beyond + ")"),
       "-" + beyond + " is out of its range"},
      {"DistanceBeyondTheRange", with_problem(kDrive, "(distance a b) 1000000000", "(distance a b) " + beyond),
       "single precision, and " + beyond + " is out of its range"},
      {"BoundBeyondTheRange", bound_out_of_reach(beyond), beyond + " is out of its range"},
      {"BoundOfTwentyOneDigits", bound_out_of_reach("123456789012345678901"),
       "which cannot hold 123456789012345678901 exactly"},
      {"FuelWrittenWithAPoint", with_problem(kDrive, "1000000007", "1000000007.000"),
       "which cannot hold 1000000007.000 exactly"},
  };
  for (const auto& [name, task, message] : cases) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(EndsWithoutPlan(solve(task), 1, message));
  }
}

// Float holds whole numbers up to 16777216, and even ones up to twice that; a fraction is rounded
// by any precision. The fuel falls short of the second road in any case.
TEST(RoundedNumber, IsNotBlamedForWhatFloatHoldsOrForAFraction) {
  Task task = with_problem(kDrive, "(distance a b) 1000000000", "(distance a b) 16777216");
  task = with_problem(task, "(distance b c) 7", "(distance b c) 16777218");
  const Outcome outcome = solve(with_problem(task, "1000000007", "33554433.5"));
  EXPECT_TRUE(EndsWithoutPlan(outcome, 0, "No plan found."));
  EXPECT_THAT(outcome.err, ::testing::Not(HasSubstr("single precision")));
}

TEST(RoundedNumber, CostsNothingWhereTheMetricAloneReadsIt) {
  const Outcome outcome = solve(with_domain(kLongerFirstRoad, "(>= (fuel) (distance ?a ?b))", ""));
  ASSERT_TRUE(IsSolved(outcome));
  EXPECT_EQ(outcome.judged("metric"), 1000000008);
}

}  // namespace
}  // namespace korvex::testing
