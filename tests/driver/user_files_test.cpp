// The files that the user names are kept: the task is never overwritten, an old plan outlives a
// failed write, and a plan sent to standard output arrives whole.
#include <unistd.h>

#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

const Task kKettle = {
    "(define (domain kettle) (:requirements :durative-actions) (:predicates (filled) (boiled))"
    " (:durative-action fill :parameters () :duration (= ?duration 2) :condition (and) :effect (at end (filled)))"
    " (:durative-action boil :parameters () :duration (= ?duration 3) :condition (at start (filled))"
    "  :effect (at end (boiled))))",
    "(define (problem tea) (:domain kettle) (:init) (:goal (boiled)))"};

// The numeric road's compact writer, with its messages on standard error, and the action graph's,
// with them on standard output.
struct Road {
  const char* name;
  Task task;
  Words options;
};

std::vector<Road> roads() {
  return {{"numeric", kKettle, {}}, {"action graph", stored_task("tidal_timeline"), {"-local"}}};
}

Words arguments_for(const Road& road, std::string_view out) {
  Words arguments = {"-o", "domain.pddl", "-f", "problem.pddl", "-seed", "1", "-out", std::string(out)};
  arguments.insert(arguments.end(), road.options.begin(), road.options.end());
  return arguments;
}

TEST(UserFiles, ThePlanNeverTakesThePlaceOfTheTask) {
  const struct {
    const char* out;
    const char* named;  // the input file that the message names
  } cases[] = {
      {"domain.pddl", "domain.pddl"},    {"problem.pddl", "problem.pddl"}, {"./problem.pddl", "problem.pddl"},
      {"symbolic.pddl", "problem.pddl"}, {"hard.pddl", "domain.pddl"},
  };
  for (const Road& road : roads()) {
    for (const auto& [out, named] : cases) {
      SCOPED_TRACE(std::string(road.name) + " -out " + out);
      const Workspace workspace(road.task);
      std::filesystem::create_symlink("problem.pddl", workspace.path("symbolic.pddl"));
      std::filesystem::create_hard_link(workspace.path("domain.pddl"), workspace.path("hard.pddl"));
      const Outcome outcome = workspace.run(arguments_for(road, out), "plan.txt");
      EXPECT_EQ(outcome.status, 1);
      EXPECT_THAT(outcome.out + outcome.err, HasSubstr(out));
      EXPECT_THAT(outcome.out + outcome.err, HasSubstr(std::string(" ") + named));
      EXPECT_THAT(outcome.out + outcome.err, ::testing::Not(HasSubstr("Solution found.")));
      EXPECT_EQ(workspace.read("domain.pddl"), road.task.domain);
      EXPECT_EQ(workspace.read("problem.pddl"), road.task.problem);
    }
  }
}

// The action graph's writer names its file after the problem's when -out is not given.
TEST(UserFiles, APlanFileNamedByTheWriterNeverTakesThePlaceOfTheTask) {
  const Task task = stored_task("tidal_timeline");
  const Workspace workspace;
  workspace.write("problem.pddl.soln", task.domain);
  workspace.write("problem.pddl", task.problem);
  const Outcome outcome = workspace.run({"-o", "problem.pddl.soln", "-f", "problem.pddl", "-local"});
  EXPECT_TRUE(EndsWithoutPlan(outcome, 1, "The plan file problem.pddl.soln is the domain file problem.pddl.soln"));
  EXPECT_EQ(workspace.read("problem.pddl.soln"), task.domain);
}

// Standard output is a file that the progress lines have already been written to.
TEST(UserFiles, APlanSentToStandardOutputArrivesWholeAfterTheProgress) {
  for (const Road& road : roads()) {
    SCOPED_TRACE(road.name);
    const Workspace workspace(road.task);
    const Outcome outcome = workspace.run(arguments_for(road, "/dev/stdout"));
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;

    const size_t start = outcome.out.find("\n; Time ");
    ASSERT_NE(start, std::string::npos) << outcome.out;
    const size_t end = outcome.out.find("\nSolution found.", start);
    workspace.write("plan.txt", outcome.out.substr(start, end == std::string::npos ? end : end - start));
    Outcome shown = outcome;
    shown.plan = workspace.read("plan.txt");
    shown.verdict = workspace.judge("plan.txt");
    EXPECT_TRUE(IsSolved(shown));
    EXPECT_THAT(shown.plan.value(),
                ::testing::ContainsRegex("\n; MetricValue[^\n]*\n(; PlanningTechnique [^\n]*\n)?\n"));
  }
}

// Writing a file of any size fails, as on a full disk. The messages come through a pipe to a
// process that the limit does not bind.
TEST(UserFiles, AFailedWriteKeepsTheOldPlan) {
  for (const Road& road : roads()) {
    SCOPED_TRACE(road.name);
    const Workspace workspace(road.task);
    workspace.write("keep.plan", "KEEP\n");
    std::string command = "{ (ulimit -f 0; exec ";
    command += KORVEX_PROGRAM;
    for (const std::string& word : arguments_for(road, "keep.plan")) command += " " + word;
    command += ") 2>&1; echo status $?; } | cat";
    const Outcome outcome = workspace.execute("/bin/sh", {"-c", command});
    EXPECT_THAT(outcome.out, HasSubstr("Error opening output file: keep.plan: File too large"));
    EXPECT_THAT(outcome.out, ::testing::Not(HasSubstr("write permission")));
    EXPECT_THAT(outcome.out, ::testing::EndsWith("\nstatus 1\n"));
    EXPECT_EQ(workspace.read("keep.plan"), "KEEP\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(workspace.path()), {}), 5) << "a file left behind";
  }
}

// An old plan is replaced where the link leads, and the link stays.
TEST(UserFiles, APlanReplacesTheOldOneThroughALink) {
  for (const Road& road : roads()) {
    SCOPED_TRACE(road.name);
    const Workspace workspace(road.task);
    std::filesystem::create_directory(workspace.path("plans"));
    workspace.write("plans/old.plan", "OLD\n");
    std::filesystem::create_symlink("plans/old.plan", workspace.path("plan.txt"));
    const Outcome outcome = workspace.run(arguments_for(road, "plan.txt"));
    EXPECT_TRUE(IsSolved(outcome));
    EXPECT_TRUE(std::filesystem::is_symlink(workspace.path("plan.txt")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(workspace.path("plans")), {}), 1);
  }
}

TEST(UserFiles, HelpListsTheOptionsAndEndsWell) {
  const Outcome outcome = Workspace().run({"--help"});
  EXPECT_EQ(outcome.status, 0);
  for (const char* option : {"-o ", "-f ", "-out ", "-cputime ", "-seed ", "-validate ", "-info_search 1 "}) {
    EXPECT_THAT(outcome.out, HasSubstr(std::string("\n") + option)) << outcome.out;
  }
}

}  // namespace
}  // namespace korvex::testing
