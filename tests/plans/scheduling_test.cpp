// The generic model's schedules, judged by validity and makespan. Every task has a third step that
// depends on nothing, so a plan that was only saved by laying its steps end to end is too long.
#include <string>

#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

// Shorter than every a and b below, so beside them it never sets the makespan, while appended
// after the last step it adds 2, a hundred times the tolerance.
constexpr double kIdleTime = 2;

// The pieces are spliced in as PDDL text, so a duration may be an expression such as (/ 10 3) and
// an empty string adds nothing. Nothing deletes ready, so sharing it orders no steps.
std::string action(const std::string& name, const std::string& duration, const std::string& conditions,
                   const std::string& effects) {
  return "(:durative-action " + name + " :parameters () :duration (= ?duration " + duration + ") :condition (and " +
         "(at start (ready)) " + conditions + ") :effect (and (at end (did-" + name + ")) " + effects + "))\n";
}

struct Case {
  const char* what;
  std::string actions;  // a and b, which both have to be done
  std::string init;
  std::string goal;
  double makespan;  // without the gaps; 0 when there must be no plan
};

Outcome solve_case(const Case& test) {
  // Only the initial state is searched, since the actions contain "(at start" and would match in
  // every task.
  const bool timed = test.init.find("(at ") != std::string::npos;
  return solve({std::string("(define (domain shop) (:requirements :adl :durative-actions :fluents") +
                    (timed ? " :timed-initial-literals" : "") +
                    ") (:predicates (ready) (p) (q) (did-a) (did-b) (did-idle)) (:functions (x))\n" + test.actions +
                    action("idle", std::to_string(kIdleTime), "", "") + ")",
                "(define (problem job) (:domain shop) (:init (ready) (= (x) 1) " + test.init +
                    ") (:goal (and (did-a) (did-b) (did-idle) " + test.goal + ")))"});
}

void expect_makespans(std::initializer_list<Case> cases) {
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    const Outcome outcome = solve_case(test);
    if (test.makespan == 0) {
      EXPECT_TRUE(EndsWithoutPlan(outcome, 0, "No plan found."));
    } else {
      EXPECT_TRUE(IsSolved(outcome));
      // A missing makespan counts as 0 and fails, as every plan expected here takes at least 5.
      // The 0.02 leaves room for the gaps between dependent steps.
      EXPECT_NEAR(outcome.judged("makespan").value_or(0), test.makespan, 0.02) << outcome.plan.value_or("");
    }
  }
}

TEST(Scheduling, StepsWaitOnlyForWhatTheyDependOn) {
  const std::string borrows = "(at start (not (p))) (at end (p))";
  // Where the steps clash, one waits for the other to end, and 5 + 3 gives 8. The last case sums
  // uneven durations: 10/3 + 2.00096 = 5.33429.
  expect_makespans({
      {"independent", action("a", "5", "", "") + action("b", "3", "", ""), "", "", 5},
      {"support", action("a", "5", "", "(at end (p))") + action("b", "3", "(at start (p))", ""), "", "", 8},
      {"threat", action("a", "5", "(over all (p))", "") + action("b", "3", "", "(at start (not (p)))"), "(p)", "", 8},
      {"add against delete", action("a", "5", "", "(at end (not (p)))") + action("b", "3", "", "(at end (p))"), "",
       "(p)", 8},
      {"a borrows", action("a", "5", "(at start (p))", borrows) + action("b", "3", "(over all (p))", ""), "(p)", "", 8},
      {"b borrows", action("a", "5", "(over all (p))", "") + action("b", "3", "(at start (p))", borrows), "(p)", "", 8},
      {"durations off the grid",
       action("a", "(/ 10 3)", "", "(at end (p))") + action("b", "2.00096", "(at start (p))", ""), "", "", 5.334},
  });
}

TEST(Scheduling, FluentsOrderStepsUnlessBothOnlyIncrease) {
  const std::string raises = "(at end (increase (x) 2))";
  // x starts at 1, and two increases reach 5 in either order, so they may overlap. In the last
  // case a lifts x to 3 first, so b lasts 2 * 3 = 6 and the plan 11; the initial x would give 2
  // and 7.
  expect_makespans({
      {"two increases", action("a", "5", "", raises) + action("b", "3", "", raises), "", "(> (x) 4)", 5},
      {"decrease and test",
       action("a", "5", "", "(at end (decrease (x) 1))") + action("b", "3", "(at start (< (x) 1))", ""), "", "", 8},
      {"assignment and increase", action("a", "5", "", "(at end (assign (x) 10))") + action("b", "3", "", raises), "",
       "(> (x) 11)", 8},
      {"computed duration",
       action("a", "5", "", raises + "(at end (p))") + action("b", "(* 2 (x))", "(at start (p))", ""), "", "", 11},
  });
}

TEST(Scheduling, UserOfAHeldFactRunsInsideItsHolder) {
  const std::string holder = action("a", "5", "", "(at start (p)) (at end (not (p)))");
  // p holds only while a runs, so b cannot simply follow a. A b of 7 may start inside and outlast
  // a, but cannot keep p throughout.
  expect_makespans({
      {"fits", holder + action("b", "3", "(over all (p))", ""), "", "", 5},
      {"only its start has to fit", holder + action("b", "7", "(at start (p))", ""), "", "", 7},
      {"too long", holder + action("b", "7", "(over all (p))", ""), "", "", 0},
  });
}

TEST(Scheduling, StepsKeepToTheWindowsOfTimedLiterals) {
  const auto needing = [](const std::string& condition) {
    return action("a", "5", "", "(at end (q))") + action("b", "3", "(at start (q)) " + condition, "");
  };
  // a supplies q at 5, so b runs from 5 to 8 unless a window moves it. Needing p only at its end,
  // b can start at 7 and end at 10. The window from 4 to 7 is as long as b, but b would end at 8,
  // so it waits for 20. In the last case a must end after 7 to keep q for b at 10.
  expect_makespans({
      {"opening", needing("(at start (p))"), "(at 10 (p))", "", 13},
      {"needed at the end", needing("(at end (p))"), "(at 10 (p)) (at 20 (not (p)))", "", 10},
      {"deadline met", needing("(at start (p))"), "(p) (at 6 (not (p)))", "", 8},
      {"deadline missed", needing("(at end (p))"), "(p) (at 6 (not (p)))", "", 0},
      {"second window", needing("(over all (p))"), "(at 4 (p)) (at 7 (not (p))) (at 20 (p)) (at 30 (not (p)))", "", 23},
      {"between two closures", needing("(over all (not (p)))"),
       "(at 6 (p)) (at 9 (not (p))) (at 15 (p)) (at 30 (not (p)))", "", 12},
      {"support undone before its use", needing("(at start (p))"), "(at 7 (not (q))) (at 10 (p))", "", 13},
  });
}

}  // namespace
}  // namespace korvex::testing
