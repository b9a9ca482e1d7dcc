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
  std::optional<double> steps = {};  // as the checker counts them, where another count is wrong
};

void PrintTo(const HandWritten& task, std::ostream* out) { *out << task.name; }

class HandWrittenTask : public ::testing::TestWithParam<HandWritten> {};

TEST_P(HandWrittenTask, IsSolved) {
  const HandWritten& task = GetParam();
  const Outcome outcome = solve(task.task, task.options);
  EXPECT_TRUE(IsSolved(outcome));
  if (task.steps) {
    EXPECT_EQ(outcome.judged("steps"), task.steps);
  }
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

INSTANTIATE_TEST_SUITE_P(
    Numbers, HandWrittenTask,
    ::testing::Values(HandWritten{"EqualGoal", kTank},
                      HandWritten{"AtLeastGoal", with_problem(kTank, "(= (level) 3))", "(>= (level) 3))"), {}, 3},
                      HandWritten{"EqualPreconditionFromAbove",
                                  with_problem(with_problem(kTank, "(= (level) 2.7)", "(= (level) 3.3)"),
                                               "(:goal (= (level) 3))", "(:goal (sealed))")},
                      HandWritten{"NegativeDuration", kNegativeDuration}),
    case_name);

}  // namespace
}  // namespace korvex::testing
