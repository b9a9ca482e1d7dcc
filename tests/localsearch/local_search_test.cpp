/*
 * Runs the program with -local on small tasks and looks at its plan, its messages and its time.
 * The tests go from sets of options over optimising and time limits to plans read with -P and to
 * the writer, which fits steps to timed literals. Most rest on IsSolved or EndsWithoutPlan and
 * then look for single messages or makespans. Each run is a process with its own search state; a
 * test that shares a Workspace between runs does so to pass files such as input.txt.
 */
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "graph_tasks.h"

namespace korvex::testing {
namespace {

using ::testing::MatchesRegex;
using ::testing::Not;

Outcome solve_locally(const Workspace& workspace, Words options = {}) {
  options.insert(options.begin(), "-local");
  return workspace.solve(options);
}

Outcome solve_locally(const Task& task, const Words& options = {}) { return solve_locally(Workspace(task), options); }

// The last bracket closes the whole problem, so the metric goes in just before it. The task must
// not have a metric yet.
Task with_metric(Task task, const std::string& metric) {
  task.problem.insert(task.problem.rfind(')'), "(:metric " + metric + ")");
  return task;
}

// A ferry crosses two reaches, of which the second is tidal.
Task ferry(const std::string& timed_literals) {
  // Paying, the sheltered reach and the sandbank take 0.005 + 4 + 6 = 10.005 in a row, so the
  // sandbank cannot begin before 4.005. It needs deep water for all of its 6.
  return {R"((define (domain ferry) (:requirements :typing :durative-actions :timed-initial-literals)
    (:types boat)
    (:predicates (moored ?b - boat) (midway ?b - boat) (across ?b - boat) (paid ?b - boat) (deep))
    (:durative-action pay-the-harbour-master :parameters (?b - boat) :duration (= ?duration 0.005)
      :condition (at start (moored ?b)) :effect (at end (paid ?b)))
    (:durative-action cross-the-sheltered-reach :parameters (?b - boat) :duration (= ?duration 4)
      :condition (and (at start (moored ?b)) (at start (paid ?b)))
      :effect (and (at start (not (moored ?b))) (at end (midway ?b))))
    (:durative-action cross-the-tidal-sandbank :parameters (?b - boat) :duration (= ?duration 6)
      :condition (and (at start (midway ?b)) (over all (deep)))
      :effect (and (at start (not (midway ?b))) (at end (across ?b))))))",
          "(define (problem one) (:domain ferry) (:objects eve - boat) (:init (moored eve) (deep) " + timed_literals +
              ") (:goal (across eve)) (:metric minimize (total-time)))"};
}

// What the last "Duration:" line says.
double reported_duration(const Outcome& outcome) {
  // Several plans may be reported in one run, and the last line counts. Without any such line the
  // result is -1.
  const std::size_t line = outcome.out.rfind("\nDuration:");
  return line == std::string::npos ? -1 : std::stod(outcome.out.substr(line + std::strlen("\nDuration:")));
}

// The first row runs with the defaults.
const Words kOptionSets[] = {{},
                             {"-h", "0"},
                             {"-h", "1", "-incchoice", "4"},
                             {"-heuristic", "2", "-incchoice", "1"},
                             {"-heuristic", "4", "-lagrange", "1"},
                             {"-heuristic", "5", "-incchoice", "5"},
                             {"-lagrange", "1", "-lm_multilevel", "-incchoice", "22"},
                             {"-ri_list", "-verifyAf", "-incchoice", "21", "-criprecond", "4"},
                             {"-AdvancedTime", "-advanced_temporal_setting", "1", "-incchoice", "23"},
                             {"-dynamic_noise", "-evaluation_function", "0", "-criprecond", "5"},
                             {"-relaxed_examination", "-verifyinit", "-lowmemory", "-incchoice", "3"},
                             {"-info_search", "5"}};

class LocalSearchOptions : public ::testing::TestWithParam<Words> {};

TEST_P(LocalSearchOptions, SolveAPlainAndADurativeTask) {
  EXPECT_TRUE(IsSolved(solve_locally(strips_canal(), GetParam())));
  EXPECT_TRUE(IsSolved(solve_locally(with_metric(durative_canal(), "minimize (total-time)"), GetParam())));
}

INSTANTIATE_TEST_SUITE_P(All, LocalSearchOptions, ::testing::ValuesIn(kOptionSets));

TEST(LocalSearch, RepairsNumericConditionsAndGoals) {
  // Ada needs fuel both before her passage and after it, so no heuristic gets by without repairing
  // numeric conditions.
  for (const char* heuristic : {"6", "4", "1", "0"}) {
    EXPECT_TRUE(IsSolved(solve_locally(numeric_canal(), {"-heuristic", heuristic}))) << heuristic;
  }
}

// The refill lasts longer the emptier the tank, and motoring empties it. Without times nobody would
// notice that the refill has changed.
TEST(LocalSearch, AdvisesTimesWhenAValueChangesADuration) {
  // The line breaks at both ends make sure that the advice stands on a line of its own.
  constexpr const char* kAdvice = "\nWarning! This problem should be restarted with -temporal 1 option\n";
  const Outcome untimed = solve_locally(numeric_canal());
  EXPECT_TRUE(IsSolved(untimed));
  EXPECT_THAT(untimed.out, HasSubstr(kAdvice));
  // Minimising the total time makes the search keep times, so there is nothing to advise.
  EXPECT_THAT(solve_locally(with_metric(numeric_canal(), "minimize (total-time)")).out, Not(HasSubstr(kAdvice)));
}

// A ferry that may go round by the canal where the sandbank dries out too early.
Task ferry_with_a_canal(const std::string& timed_literals) {
  // The text that is replaced comes back at the end of the new one, so the canal is added ahead of
  // the sandbank. By the canal the crossing takes 0.005 + 4 + 9 = 13.005.
  return with_domain(ferry(timed_literals), "(:durative-action cross-the-tidal-sandbank", R"(
    (:durative-action go-round-by-the-long-canal :parameters (?b - boat) :duration (= ?duration 9)
      :condition (at start (midway ?b)) :effect (and (at start (not (midway ?b))) (at end (across ?b))))
    (:durative-action cross-the-tidal-sandbank)");
}

// The timeline is the writer's to add, so it is no goal of a subproblem or of the final repair, and
// a joined plan that the graph holds consistent may still miss a deadline and need repairing. Asked
// for a second solution that no restart finds, each subproblem and the repair keep their first.
TEST(LocalSearch, SolvesGoalByGoal) {
  // In the second task the water is gone at 3, before the ferry can be midway at 4.005, so only
  // the canal leads across.
  const std::pair<Task, const char*> tasks[] = {{stored_task("tidal_timeline"), "timeline"},
                                                {ferry_with_a_canal("(at 3 (not (deep)))"), "deadline"}};
  for (const auto& [task, name] : tasks) {
    for (const char* option : {"-esp", "-hillesp"}) {
      for (const char* solutions : {"1", "2"}) {
        EXPECT_TRUE(IsSolved(solve_locally(task, {option, "-n", solutions}))) << name << option << " -n " << solutions;
      }
    }
  }
}

// Each task has a best plan, so the search cannot find as many ever better ones as are asked for;
// with this many restarts, the time runs out first.
TEST(LocalSearch, OptimisesUntilTheTimeIsUp) {
  for (const Task& task : {strips_canal(), with_metric(durative_canal(), "minimize (total-time)")}) {
    const Outcome outcome =
        solve_locally(task, {"-n", "100", "-cputime", "1", "-search_steps", "40", "-restarts", "100000"});
    // Running out of time is no failure once there is a plan: the status stays 0 and the plan on
    // file valid.
    EXPECT_TRUE(IsSolved(outcome));
    EXPECT_THAT(outcome.out, HasSubstr("Use Stored plan method"));
    EXPECT_THAT(outcome.out, HasSubstr("Max cpu time exceeded"));
  }
}

// A series that finds no better plan in the tries that the restarts allow ends the search, long
// before the time is up.
TEST(LocalSearch, EndsWhenTheRestartsFindNoBetterPlan) {
  for (const Task& task : {strips_canal(), with_metric(durative_canal(), "minimize (total-time)")}) {
    const Outcome outcome = solve_locally(task, {"-n", "2", "-restarts", "1", "-search_steps", "10", "-cputime", "5"});
    EXPECT_TRUE(IsSolved(outcome));
    EXPECT_THAT(outcome.out, HasSubstr("found solution of bad quality."));
    // The limit of 5 seconds is only a backstop; this message would mean that the time and not the
    // restarts ended the search.
    EXPECT_THAT(outcome.out, Not(HasSubstr("Max cpu time exceeded")));
  }
}

// Two hands hold any two keys, but never four, so every subproblem after the second searches in vain.
// Each of them runs in a child that carries on the run's time, and the first to use it up ends the run.
TEST(LocalSearch, GoalByGoalEndsOnceItsSubproblemsHaveUsedUpTheTime) {
  const Task keys = {R"((define (domain keys) (:requirements :typing) (:types key)
    (:predicates (on-hook ?k - key) (holding ?k - key) (in-left ?k - key) (in-right ?k - key) (left-free) (right-free))
    (:action take-it-into-the-left-hand :parameters (?k - key) :precondition (and (on-hook ?k) (left-free))
      :effect (and (in-left ?k) (holding ?k) (not (on-hook ?k)) (not (left-free))))
    (:action take-it-into-the-right-hand :parameters (?k - key) :precondition (and (on-hook ?k) (right-free))
      :effect (and (in-right ?k) (holding ?k) (not (on-hook ?k)) (not (right-free))))
    (:action hang-it-back-from-the-left-hand :parameters (?k - key) :precondition (in-left ?k)
      :effect (and (on-hook ?k) (left-free) (not (in-left ?k)) (not (holding ?k))))
    (:action hang-it-back-from-the-right-hand :parameters (?k - key) :precondition (in-right ?k)
      :effect (and (on-hook ?k) (right-free) (not (in-right ?k)) (not (holding ?k))))))",
                     R"((define (problem four) (:domain keys) (:objects red green blue white - key)
    (:init (on-hook red) (on-hook green) (on-hook blue) (on-hook white) (left-free) (right-free))
    (:goal (and (holding red) (holding green) (holding blue) (holding white)))))"};
  for (const char* variant : {"-esp", "-stoesp"}) {
    const Outcome outcome = solve_locally(keys, {variant, "-cputime", "1"});
    EXPECT_TRUE(EndsWithoutPlan(outcome, 0, "Max cpu time exceeded")) << variant;
    // First and last place are the same, so the message is not repeated by the parent or by a
    // later subproblem.
    EXPECT_EQ(outcome.out.find("Max cpu time exceeded"), outcome.out.rfind("Max cpu time exceeded")) << variant;
    // The time includes that of the reaped children. If each child began its second afresh, two
    // vain subproblems would already take about 2.
    EXPECT_LT(outcome.cpu_seconds, 1.5) << variant;  // the second, and a little more before it is seen
  }
}

// Only the action that no plan needs has a cost, so the best plan costs less than one half.
TEST(LocalSearch, OptimisesACostThatRoundsToNothing) {
  Task task = strips_canal();
  task.domain = replaced(task.domain, ":strips", ":strips :fluents");
  task.domain = replaced(task.domain, "(:action enter", "(:functions (fee)) (:action enter");
  // This deletion occurs only in drifting back, so that action alone costs 10 and a plan without
  // it costs 0.
  task.domain = replaced(task.domain, "(not (logged ?b))", "(not (logged ?b)) (increase (fee) 10)");
  task.problem = replaced(task.problem, "(keeper-free)", "(keeper-free) (= (fee) 0)");
  EXPECT_TRUE(IsSolved(solve_locally(with_metric(task, "minimize (fee)"), {"-n", "3", "-cputime", "1"})));
}

TEST(LocalSearch, RaisesAMaximisedMetric) {
  // Passages that the goals do not ask for still pay: Bea starts with 5 units, motoring leaves 3,
  // and the tolls rise by 1 + 3 = 4.
  const Task task = with_metric(numeric_canal(), "maximize (tolls)");
  const Outcome outcome = solve_locally(task, {"-n", "3", "-cputime", "5"});
  EXPECT_TRUE(IsSolved(outcome));
  EXPECT_THAT(outcome.out, HasSubstr("Solution number: 3"));
}

TEST(LocalSearch, ImprovesAnInputPlanWithADetour) {
  const Workspace workspace(strips_canal());
  std::string plan;
  int time = 0;
  // Bea's passage and the draining after it are the detour. Ada could enter at once, so entering,
  // flooding, leaving and the logbook entry would do: 4 steps instead of 8.
  for (const char* step : {"enter-the-lock-chamber bea", "flood-the-lock-chamber bea", "leave-the-lock-chamber bea",
                           "drain-the-lock-chamber bea", "enter-the-lock-chamber ada", "flood-the-lock-chamber ada",
                           "leave-the-lock-chamber ada", "write-it-into-the-logbook bea"}) {
    plan += std::to_string(time++) + ": (" + step + ")\n";
  }
  workspace.write("input.txt", plan);
  // Without -n the input plan already counts as the solution, and its 8 steps come back. Asked for
  // a second solution, the search has to find a shorter one.
  EXPECT_EQ(solve_locally(workspace, {"-P", "input.txt"}).judged("steps"), 8);
  const Outcome improved = solve_locally(workspace, {"-P", "input.txt", "-n", "2", "-cputime", "2"});
  ASSERT_TRUE(IsSolved(improved));
  EXPECT_LT(improved.judged("steps"), 8);
}

TEST(LocalSearch, ReportsWithoutWritingWhenAskedTo) {
  const Outcome outcome = solve_locally(strips_canal(), {"-noout"});
  // A plan was found, but only standard output tells of it: the status is 0 and no plan file
  // appears.
  EXPECT_TRUE(EndsWithoutPlan(outcome, 0, "Last plan computed:"));
  EXPECT_THAT(outcome.out, HasSubstr("Solution number: 1"));
  EXPECT_THAT(outcome.out, Not(HasSubstr("Plan file")));
}

TEST(InputPlan, IsSortedByStartAndCompleted) {
  const Workspace workspace(strips_canal());
  // The comment and the line without a colon are passed over. The flooding stands first but starts
  // later, so it must change places with the entering. The last step has one argument too many and
  // matches no action, which costs a message but not the run.
  workspace.write("input.txt",
                  "; a comment: with a colon\nno colon\n\n2.5: (Flood-The-Lock-Chamber ada ) [2]\n"
                  " 0.0004:(enter-the-lock-chamber ada)\n3: (enter-the-lock-chamber ada bea)\n");
  const Outcome outcome = solve_locally(workspace, {"-P", "input.txt"});
  EXPECT_TRUE(IsSolved(outcome));
  EXPECT_THAT(outcome.out, HasSubstr("action not found in gef_conns"));
  // Names are read in either case, and a step without a duration gets 1.00. The blank line at the
  // end shows that no third step was taken over. Ada's leaving and Bea's logbook entry are left
  // for the search to add.
  EXPECT_THAT(outcome.out, HasSubstr(" 0.00: (ENTER-THE-LOCK-CHAMBER ADA) [ 1.00 ]\n"
                                     " 2.50: (FLOOD-THE-LOCK-CHAMBER ADA) [ 2.00 ]\n\n"));
}

TEST(InputPlan, EndsTheRunWhenItCannotBeRead) {
  const Workspace workspace(strips_canal());
  // No input.txt has been written yet, so the file is missing. This and the folder, which can be
  // named but not read, end with status 2; lines that make no sense end with 1.
  EXPECT_TRUE(EndsWithoutPlan(solve_locally(workspace, {"-P", "input.txt"}), 2, "can't find plan file"));
  std::filesystem::create_directory(workspace.path("folder"));
  EXPECT_TRUE(
      EndsWithoutPlan(solve_locally(workspace, {"-P", "folder"}), 2, "folder: cannot read the file: Is a directory"));
  // An unknown constant ends the run, unlike known names in a wrong number, which only lose their
  // step.
  for (const auto& [line, message] : {std::pair{"1: ( ", "opname not found (not even '(' )"},
                                      {"1: ()", "opname not found"},
                                      {"1: (enter-the-lock-chamber ada", "')' not found"},
                                      {"1: (enter-the-lock-chamber zoe)", "constant name ZOE not found"}}) {
    workspace.write("input.txt", line);
    EXPECT_TRUE(EndsWithoutPlan(solve_locally(workspace, {"-P", "input.txt"}), 1, message)) << line;
  }
}

TEST(GraphWriter, MakesStepsWaitForTimedLiterals) {
  // The sandbank can begin at 4.005 and needs 6 of deep water. Up to 50 there is time enough,
  // which gives 10. Water that goes at 8 is too short, so the ferry waits until 20 and arrives at
  // 26. In the last case the water from 12 to 15 lasts only 3, so it starts at 30.0004 and arrives
  // at 36.
  const std::pair<const char*, double> cases[] = {
      {"(at 50 (not (deep)))", 10},
      {"(at 8 (not (deep))) (at 20 (deep))", 26},
      {"(at 2 (not (deep))) (at 12 (deep)) (at 15 (not (deep))) (at 30.0004 (deep))", 36}};
  for (const auto& [literals, makespan] : cases) {
    const Outcome outcome = solve_locally(ferry(literals));
    ASSERT_TRUE(IsSolved(outcome)) << literals;
    // The tolerance leaves room for the 0.005 of paying and for the small gaps between steps.
    EXPECT_NEAR(*outcome.judged("makespan"), makespan, 0.01) << literals;
    EXPECT_NEAR(reported_duration(outcome), *outcome.judged("makespan"), 0.001) << literals;
  }
}

TEST(GraphWriter, WritesEachStepWithThreeBlanksBeforeTheAction) {
  const Outcome outcome = solve_locally(durative_canal());
  ASSERT_TRUE(IsSolved(outcome));
  // The header ends at the first blank line, and everything after it must be a step.
  std::istringstream steps(outcome.plan->substr(outcome.plan->find("\n\n") + 2));
  for (std::string line; std::getline(steps, line);) {
    // A tab and a blank come first, times and durations have five decimals, and no blank separates
    // the action from its duration.
    EXPECT_THAT(line, MatchesRegex("\t [0-9]+\\.[0-9]{5}:   \\([-A-Z]+ [A-Z]+\\)\\[[0-9]+\\.[0-9]{5}\\]"));
  }
}

// The search cannot insert a timed literal, so what only literals add holds for it from the start.
TEST(GraphWriter, MakesStepsWaitForWhatOnlyTimedLiteralsAdd) {
  // Deep water from 5 on gives 5 + 6 = 11. From 2 to 3 it comes too early and is too short, so the
  // second ferry leaves at 7 and arrives at 13.
  const std::pair<const char*, double> cases[] = {{"(at 5 (deep))", 11},
                                                  {"(at 2 (deep)) (at 3 (not (deep))) (at 7 (deep))", 13}};
  for (const auto& [literals, makespan] : cases) {
    const Outcome outcome = solve_locally(with_problem(ferry(literals), "(moored eve) (deep)", "(moored eve)"));
    ASSERT_TRUE(IsSolved(outcome)) << literals;
    EXPECT_NEAR(*outcome.judged("makespan"), makespan, 0.01) << literals;
  }
  // Deep water from 5 to 8 lasts 3 of the 6 that are needed, and it never returns.
  const Task too_short =
      with_problem(ferry("(at 5 (deep)) (at 8 (not (deep)))"), "(moored eve) (deep)", "(moored eve)");
  EXPECT_TRUE(EndsWithoutPlan(solve_locally(too_short, {"-restarts", "2"}), 0, "No plan found."));
}

TEST(GraphWriter, WritesNothingWhenADeadlineIsMissed) {
  // The sandbank would take until 10.005, and the water goes at 8 for good.
  EXPECT_TRUE(EndsWithoutPlan(solve_locally(ferry("(at 8 (not (deep)))"), {"-restarts", "2"}), 0, "No plan found."));
}

TEST(GraphWriter, AppendsACompiledTimelineAndTakesItsOwnPlanBack) {
  const Workspace workspace(stored_task("tidal_timeline"));
  const Outcome first = solve_locally(workspace);
  ASSERT_TRUE(IsSolved(first));
  // The timeline's own steps are part of the written plan and count in its makespan.
  EXPECT_NEAR(*first.judged("makespan"), 21, 0.01);

  workspace.write("input.txt", *first.plan);
  const Outcome second = solve_locally(workspace, {"-P", "input.txt"});
  ASSERT_TRUE(IsSolved(second));
  // Every step that the writer put out must be known to the reader, those of the timeline
  // included. The equal number of steps then shows that the timeline is not added a second time.
  EXPECT_THAT(second.out, Not(HasSubstr("not found")));
  EXPECT_EQ(second.judged("steps"), first.judged("steps"));
}

TEST(GraphWriter, RunsTheValidator) {
  const Workspace workspace(durative_canal());
  // The program passes "-v -t 0.002" ahead of the three files. The script drops these three words
  // and hands the files to the checker, which takes their place as the validator.
  workspace.write("validator", std::string("#!/bin/sh\nshift 3\nexec ") + KORVEX_PLAN_CHECKER + " \"$@\"\n");
  std::filesystem::permissions(workspace.path("validator"), std::filesystem::perms::owner_all);
  // Set before the run, because the program inherits the environment of this process.
  setenv("KORVEX_VALIDATOR_PATH", workspace.path("validator").c_str(), 1);
  const Outcome outcome = solve_locally(workspace, {"-validate"});
  ASSERT_TRUE(IsSolved(outcome));
  // The command line is printed first and the validator's own output follows directly, the same
  // text that the harness got from the checker.
  EXPECT_THAT(outcome.out, HasSubstr(" -v -t 0.002 domain.pddl problem.pddl plan.txt\n" + outcome.verdict));
}

}  // namespace
}  // namespace korvex::testing
