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

}  // namespace
}  // namespace korvex::testing
