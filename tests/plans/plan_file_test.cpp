/*
 * Runs the whole planner on small tasks and compares what it announces, returns and writes. Each
 * case of the first test sets options and a kind of standard output, such as a full or closed one,
 * and states the exit status and a message to expect. Success must be announced exactly when a
 * plan can be read, be it from the file or from standard output. The second test gives the same
 * small task a cost and reads the metric back from the plan's header.
 */
#include "plans/plan_file.h"

#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

const Task kLamp = {
    "(define (domain lamp) (:requirements :strips) (:predicates (wired) (lit))"
    " (:action switch-on :parameters () :precondition (wired) :effect (lit)))",
    "(define (problem dusk) (:domain lamp) (:init (wired)) (:goal (lit)))"};

constexpr const char* kSuccess = "Solution found.";

// Scripts read "Solution found." as the promise that the plan can be read, on either channel.
TEST(PlanFile, IsAnnouncedExactlyWhenItIsWritten) {
  // The cases hold references to their tasks, so this one has to live as long as the loop over
  // them.
  const Task timeline = stored_task("tidal_timeline");
  const struct {
    const Task& task;
    Words options;
    Output output;
    int status;
    const char* message;
  } cases[] = {
      // The compact writer, with its messages on standard error.
      {kLamp, {"-out", "plan.txt"}, Output::File, 0, kSuccess},
      {kLamp, {}, Output::File, 0, "0.001: (SWITCH-ON) [1]"},
      {kLamp, {}, Output::Full, 1, "Error writing the plan to standard output: No space left on device"},
      {kLamp, {}, Output::Closed, 1, "Error writing the plan to standard output: Bad file descriptor"},
      {kLamp, {}, Output::ClosedPipe, 1, "Error writing the plan to standard output: Broken pipe"},
      {kLamp, {"-out", "no/plan"}, Output::File, 1, "Error opening output file: no/plan: No such file or directory"},
      {kLamp, {"-out", "folder"}, Output::File, 1, "Error opening output file: folder: Is a directory"},
      {kLamp, {"-out", "/dev/full"}, Output::File, 1, "Error opening output file: /dev/full: No space left on device"},
      // The action graph's writer, with its messages on standard output.
      {timeline, {"-local", "-out", "plan.txt"}, Output::File, 0, "Answer file is plan.txt"},
      {timeline, {"-local", "-out", "/dev/full"}, Output::File, 1, "Error opening output file: /dev/full: No space"},
      {timeline, {"-local", "-noout"}, Output::File, 0, "Last plan computed:"},
  };
  for (const auto& [task, options, output, status, message] : cases) {
    SCOPED_TRACE(::testing::PrintToString(options));
    const Workspace workspace(task);
    // One case names this directory as its output file, which has to fail on opening.
    std::filesystem::create_directory(workspace.path("folder"));
    Words arguments = {"-o", "domain.pddl", "-f", "problem.pddl", "-seed", "1"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const Outcome outcome = workspace.run(arguments, "plan.txt", output);

    // The lamp's plan has a single step, so this header line on standard output means that the
    // plan itself was printed there.
    const bool shown = outcome.out.find("; NrActions 1\n") != std::string::npos;
    const bool announced = (outcome.out + outcome.err).find(kSuccess) != std::string::npos;
    EXPECT_EQ(outcome.status, status);
    EXPECT_THAT(outcome.out + outcome.err, HasSubstr(message));
    // Fails in both directions: for an announcement without a readable plan, and for a plan that
    // nothing announces.
    EXPECT_EQ(announced, outcome.plan.has_value() || shown);
    if (outcome.plan) {
      EXPECT_TRUE(IsSolved(outcome));
    }
  }
}

// Validators compute the metric as the problem states it, and so do users who compare plans.
TEST(PlanFile, StatesTheMetricAsTheProblemDoes) {
  // Each edit works on the result of the one before. Together they add a function (bill), which
  // the only action raises by 3.
  Task fluent = with_domain(kLamp, ":strips", ":fluents");
  fluent = with_domain(fluent, "(lit)) (:action", "(lit)) (:functions (bill)) (:action");
  fluent = with_domain(fluent, ":effect (lit)", ":effect (and (lit) (increase (bill) 3))");
  // One step brings the bill to 3, so the headers must say 10 - 3 = 7 and 3. A value negated for
  // minimizing would show as -7.
  for (const auto& [metric, value] : {std::pair{"maximize (- 10 (bill))", 7.0}, {"minimize (bill)", 3.0}}) {
    // The bill is set to 0 because an increase needs a defined value to start from.
    const Task task =
        with_problem(fluent, "(:init (wired))", std::string("(:init (wired) (= (bill) 0)) (:metric ") + metric + ")");
    const Outcome outcome = solve(task);
    EXPECT_TRUE(IsSolved(outcome)) << metric;
    EXPECT_EQ(outcome.header("MetricValue"), value) << metric;
  }
}

}  // namespace
}  // namespace korvex::testing
