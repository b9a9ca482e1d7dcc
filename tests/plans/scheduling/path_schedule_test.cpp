// The schedules of search paths, which extend the parent's schedule where they can, against the
// schedules that placing every step afresh gives.
#include <string>
#include <utility>
#include <vector>

#include "harness/numeric_task.h"
#include "pddl/names.h"
#include "plans/scheduling/dependencies.h"
#include "plans/scheduling/schedulers.h"
#include "plans/scheduling/timed_windows.h"
#include "support/containers.h"

namespace korvex::testing {
namespace {

// A adds Q, which a literal takes away at 7, and B needs Q once P has come at 10: so B moves A past
// the literal, and so does every path that ends with B after A. C needs P and nothing else, D needs
// R at its end after R has gone, and E and F depend on nothing.
const Task shop = task_of(
    R"((:requirements :strips :durative-actions :timed-initial-literals) (:predicates (p) (q) (r) (s) (done-e) (done-f))
       (:durative-action a :parameters () :duration (= ?duration 5) :condition (at start (s)) :effect (at end (q)))
       (:durative-action b :parameters () :duration (= ?duration 3) :condition (and (at start (q)) (at start (p)))
        :effect (at end (not (s))))
       (:durative-action c :parameters () :duration (= ?duration 1) :condition (over all (p)) :effect (at end (r)))
       (:durative-action d :parameters () :duration (= ?duration 3) :condition (at end (r)) :effect (at end (s)))
       (:durative-action e :parameters () :duration (= ?duration 2) :condition () :effect (at end (done-e)))
       (:durative-action f :parameters () :duration (= ?duration 2) :condition () :effect (at end (done-f))))",
    "(:init (s) (r) (at 7 (not (q))) (at 10 (p)) (at 1 (not (r)))) (:goal (and (done-e) (done-f)))");

void ground_shop() {
  ground_numeric(shop);
  for (dis_EfConn& effect : dis_gef_conn) effect.duration = assigned_duration(effect);
  init_timed_initial();
}

Plan path_of(const Words& steps) {
  Plan path;
  for (const std::string& step : steps) {
    const int op = op_named(step);
    path.push_back({.op = op, .duration = assigned_duration(dis_gef_conn[gop_conn[op].E.front()])});
  }
  return path;
}

std::string shown(const Plan& plan) {
  std::string text;
  for (const PlanStep& step : plan) {
    text += op_name(step.op) + "@" + std::to_string(step.time) + "[" + std::to_string(step.duration) + "] ";
  }
  return text;
}

// The path scheduler keeps what it placed for the last parent, so the order of the calls matters.
void expect_times_of_fresh_schedule(Plan extended) {
  Plan fresh = extended;
  const bool fits = schedule_actions(fresh);
  const std::string asked = shown(extended);
  ASSERT_EQ(schedule_path(extended), fits) << asked;
  if (fits) {
    EXPECT_EQ(shown(extended), shown(fresh)) << asked;
  }
}

TEST(PathSchedule, GivesEveryPathTheTimesOfAFreshSchedule) {
  ground_shop();
  // In the order of a search: the siblings of a node come one after the other, and the next node
  // expanded may be anywhere.
  const Words paths[] = {
      {"E"},
      {"F"},
      {"E", "F"},
      {"E", "E"},
      {"E", "A"},
      {"E", "A", "B"},
      {"E", "A", "C"},
      {"E", "A", "F"},
      {"A", "B", "E"},
      {"A", "B", "C"},
      {"A", "B", "D"},
      {"A", "B", "C", "F"},
      {"A", "B", "C", "D"},
      {"A", "D"},
      {"A", "D", "E"},
      {"C", "E"},
      {"C", "D"},
      {"D", "E"},
  };
  for (const Words& path : paths) {
    SCOPED_TRACE(::testing::PrintToString(path));
    expect_times_of_fresh_schedule(path_of(path));
  }
}

// A breadth-first search asks for every child of a node in a row, for each node of one depth in turn.
TEST(PathSchedule, GivesEveryPathOfABreadthFirstOrderTheTimesOfAFreshSchedule) {
  ground_shop();
  const Words steps = {"A", "B", "C", "D", "E", "F"};
  std::vector<Words> depth = {{}};
  for (int length = 1; length <= 3; ++length) {
    std::vector<Words> deeper;
    for (const Words& parent : depth) {
      for (const std::string& step : steps) {
        Words child = parent;
        child.push_back(step);
        expect_times_of_fresh_schedule(path_of(child));
        deeper.push_back(std::move(child));
      }
    }
    depth = std::move(deeper);
  }
}

TEST(PathSchedule, StepThatMissesItsWindowMovesItsSupportAsAFreshScheduleDoes) {
  ground_shop();
  Plan parent = path_of({"A"});
  ASSERT_TRUE(schedule_path(parent));
  Plan path = path_of({"A", "B"});
  ASSERT_TRUE(schedule_path(path));
  ASSERT_EQ(op_name(path.back().op), "B");
  EXPECT_GT(path.front().end(), 7) << "A adds Q after the literal that takes it away";
  EXPECT_GE(path.back().time, 10);

  Plan late = path_of({"A", "D"});
  EXPECT_FALSE(schedule_path(late)) << "D needs R after it has gone";
}

}  // namespace
}  // namespace korvex::testing
