// The sizes at which the numeric front end stops, and the warnings after which it goes on.
#include <functional>

#include "harness/numeric_task.h"

namespace korvex::testing {
namespace {

// The texts for 0 to `count` - 1, with each '#' replaced by the number.
std::string numbered(int count, const std::string& pattern) {
  std::string text;
  for (int i = 0; i < count; ++i) text += replaced(pattern, "#", std::to_string(i));
  return text;
}

// Tanks that can each be filled, and an action `finish` that reaches the goal.
Task tanks(int count, const std::string& precondition, const std::string& effect = "", const std::string& metric = "") {
  return task_of("(:requirements :adl :fluents) (:constants" + numbered(count, " t#") + R"()
      (:predicates (done)) (:functions (level ?t) (spent))
      (:action fill :parameters (?t) :effect (increase (level ?t) 1))
      (:action finish :parameters () :precondition (and )" +
                     precondition + ") :effect (and (done) " + effect + "))",
                 "(:init (= (spent) 0)" + numbered(count, " (= (level t#) 1)") + ") (:goal (done))" + metric);
}

TEST(NumericLimits, AllowTheStatedSizeAndNoMore) {
  const struct {
    int limit;
    std::function<Task(int)> task;
    const char* message;
  } cases[] = {
      {25, [](int n) { return tanks(n, "(> " + numbered(n, "(+ (level t#) ") + "0" + std::string(n, ')') + " 0)"); },
       "increase dis_MAX_LNF_F! currently 25"},
      {50, [](int n) { return tanks(n, "", numbered(n, "(increase (level t#) 1)")); },
       "increase dis_MAX_LNF_EFFS! currently 50"},
      {100, [](int n) { return tanks(n, "(forall (?t) (> (level ?t) 0))"); },
       "increase dis_MAX_LNF_dis_COMPS! currently 100"},
  };
  for (const auto& [limit, task, message] : cases) {
    EXPECT_TRUE(IsSolved(solve(task(limit)))) << message;
    EXPECT_TRUE(EndsWithoutPlan(solve(task(limit + 1)), 1, message));
  }
}

TEST(NumericLimits, RefuseMoreFluentsThanAStateHolds) {
  constexpr int kPlaces = 101;  // its square is just above the limit
  const Task task = task_of("(:requirements :fluents) (:constants" + numbered(kPlaces, " p#") + R"()
      (:predicates (done)) (:functions (toll ?a ?b))
      (:action set :parameters (?a ?b) :effect (and (done) (assign (toll ?a ?b) 1))))",
                            "(:init) (:goal (done))");
  EXPECT_TRUE(EndsWithoutPlan(solve(task), 1, "too many relevant fluents!"));
}

TEST(NumericWarnings, NameWhatDividesByZero) {
  EXPECT_TRUE(EndsWithoutPlan(solve(tanks(1, "(> (/ (level t0) 0) 0)")), 0,
                              "division by zero in precond of FINISH. skipping action."));
  EXPECT_TRUE(EndsWithoutPlan(solve(tanks(1, "", "(increase (spent) (/ (level t0) 0))")), 0,
                              "division by zero in effect rh of FINISH. marking effect as illegal."));

  // The search goes on without the metric, but no plan is valid while the metric has no value.
  EXPECT_TRUE(EndsWithoutPlan(solve(tanks(1, "", "", "(:metric minimize (/ (level t0) 0))")), 0,
                              "division by zero in metric. replaced with plan length."));
}

}  // namespace
}  // namespace korvex::testing
