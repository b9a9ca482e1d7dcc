/*
 * Checks what is printed, and which plan is left, when a run loses its standard output, overflows
 * its stack or ends without a plan. The first two cases run the planner on a one-step task in a
 * workspace, while the last calls the ending functions directly, inside death tests, because they
 * end the process that calls them.
 */
#include "support/fatal.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

const Task kLamp = {
    "(define (domain lamp) (:requirements :adl) (:predicates (wired) (lit))"
    " (:action switch-on :parameters () :precondition (wired) :effect (lit)))",
    "(define (problem dusk) (:domain lamp) (:init (wired)) (:goal (lit)))"};

TEST(Signals, AClosedStandardOutputCostsOnlyTheProgress) {
  const Workspace workspace(kLamp);
  const Words arguments = {"-o", "domain.pddl", "-f", "problem.pddl"};
  Words to_file = arguments;
  to_file.insert(to_file.end(), {"-out", "plan.txt"});
  EXPECT_TRUE(EndsWithoutPlan(workspace.run(arguments, "plan.txt", Output::ClosedPipe), 1,
                              "Error writing the plan to standard output"));
  // With the plan going to a file, the closed pipe no longer matters to the result.
  EXPECT_TRUE(IsSolved(workspace.run(to_file, "plan.txt", Output::ClosedPipe)));
}

TEST(Signals, AStackOverflowEndsWithAMessage) {
  // Nesting that the parser accepts, on a stack that the program cannot enlarge.
  constexpr int kDepth = 1990;
  constexpr rlim_t kStackBytes = rlim_t{256} << 10;
  const Task nested =
      with_domain(kLamp, "(wired) :effect", repeated("(or ", kDepth) + "(wired)" + repeated(")", kDepth) + " :effect");
  const rlimit small = {kStackBytes, kStackBytes};
  // Limits pass to child processes, so this reaches the planner. Lowering the hard limit too is
  // what keeps an unprivileged program from raising its stack again.
  ASSERT_EQ(setrlimit(RLIMIT_STACK, &small), 0);

  const Outcome outcome = Workspace(nested).solve();
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.out, HasSubstr("VASK: Segmentation Fault"));
  EXPECT_FALSE(outcome.plan);
}

// A forked sub-search that ends without a plan leaves the fallback to the process that named it.
TEST(EndWithoutPlan, WritesTheFallbackPlanOnlyInTheProcessThatNamedIt) {
  const auto name_and_end = [](bool in_child) {
    fall_back_on([] { std::fputs("fallback plan\n", stderr); });
    // The parent takes this branch, and the forked child, where fork gives 0, goes on to end
    // without a plan. Waiting first fixes the order of the two messages matched below.
    if (in_child && fork() != 0) {
      wait(nullptr);
      std::fputs("the parent goes on\n", stderr);
      end_run(ExitStatus::Finished);
    }
    end_without_plan();
  };
  EXPECT_EXIT(name_and_end(false), ::testing::ExitedWithCode(0), "^fallback plan\n$");
  EXPECT_EXIT(name_and_end(true), ::testing::ExitedWithCode(0), "^No plan found\\.\nthe parent goes on\n$");
}

}  // namespace
}  // namespace korvex::testing
