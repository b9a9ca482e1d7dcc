// The strategies of the first road from end to end.
#include <regex>
#include <string>
#include <utility>

#include "harness/classified.h"
#include "harness/goals_at_start.h"

namespace korvex::testing {
namespace {

Task canal_with_tanks() {
  Task task = stored_task("canal");
  task.domain =
      replaced(task.domain, "(:predicates", "(:predicates (berth-for-cargo-in-a-basin ?s ?k - cargo ?a - basin)");
  task.problem = replaced(task.problem, "(:init", "(:init (berth-for-cargo-in-a-basin coal coal sea)");
  return task;
}

// Every action lasts 1, and a barge may only leave a canal while it is allowed to.
Task canal_with_deadline(const std::string& deadline) {
  Task task = stored_task("canal");
  std::string& domain = task.domain;
  domain = replaced(domain, ":typing", ":typing :durative-actions :timed-initial-literals");
  domain = replaced(domain, "(:predicates", "(:predicates (allowed ?b - barge)");
  const std::regex action(
      R"(\(:action ([^:]*:parameters \([^)]*\))\s*:precondition ([^:]*):effect (\(and(?:\s*\((?:not \()?[^()]*\)?\))*?\))\)(?=\s*(\(:action|\)\s*$)))");
  domain = std::regex_replace(
      domain, action, "(:durative-action $1 :duration (= ?duration 1) :condition (at start $2) :effect (at end $3))");
  domain = replaced(domain, "(front ?out ?c))\n", "(front ?out ?c) (allowed ?out))\n");
  task.problem = replaced(
      task.problem, "(:init",
      "(:init (allowed b1) (allowed b2) (allowed b3) (allowed b4) (allowed b5) (allowed b6) (allowed b7) (at " +
          deadline + " (not (allowed b1)))");
  return task;
}

TEST(PipelineStrategies, MoveBatchesThroughLongAndShortPipes) {
  EXPECT_TRUE(IsSolvedAs(DomainClass::Pipelines, stored_task("canal")));
  EXPECT_TRUE(IsSolvedAs(DomainClass::Pipelines, canal_with_tanks()));
}

TEST(PipelineStrategies, MeetADeadlineOrWriteNoPlan) {
  EXPECT_TRUE(IsSolvedAs(DomainClass::Pipelines, canal_with_deadline("9")));
  EXPECT_TRUE(EndsWithoutPlan(solve(canal_with_deadline("3")), 0, ""));
}

// The goal-by-goal local search needs the goal agenda, which pipelines otherwise go without. Its
// forward sub-search soon gives up on this network, but only after the first goal.
TEST(PipelineStrategies, GiveTheGoalByGoalSearchAnAgenda) {
  const Outcome outcome = solve(canal_with_deadline("9"), {"-local", "-hillesp"});
  EXPECT_THAT(outcome.out, HasSubstr("known_iga_list 0:"));
  EXPECT_TRUE(outcome.plan ? IsSolved(outcome) : EndsWithoutPlan(outcome, 0, ""));
}

TEST(PipelineStrategies, MindADeadlineThatOnlyTheProblemDeclares) {
  Task task = canal_with_deadline("9");
  task.domain = replaced(task.domain, ":timed-initial-literals", "");
  const Outcome outcome = solve(task, {"-info_search", "1"});
  EXPECT_TRUE(IsSolved(outcome));
  EXPECT_THAT(outcome.out, HasSubstr("COMPUTE MUTEX BETWEEN FACTS"));
}

TEST(PipelineStrategies, EndOnANetworkThatMakesNoSense) {
  const Task task = stored_task("canal");
  for (const auto& [from, to] : {std::pair{"(behind b5 b4)", "(behind b5 b4) (behind b4 b5)"},
                                 {"(front b6 lock)", "(front b6 lock) (front b6 long)"},
                                 {"(in b2 hill) (in b3 hill)", ""}}) {
    const Outcome outcome = solve({task.domain, replaced(task.problem, from, to)}, {"-cputime", "5"});
    EXPECT_TRUE(outcome.plan ? IsSolved(outcome) : EndsWithoutPlan(outcome, 0, "")) << to;
  }
}

TEST(PipelineStrategies, LeaveOtherStructuresToTheGeneralRoad) {
  const Task task = stored_task("canal");
  EXPECT_TRUE(IsSolvedAsLookalikeOf(
      DomainClass::Pipelines, {replaced(task.domain, "(in ", "(moored "), replaced(task.problem, "(in ", "(moored ")}));
}

// Diners in a ring, fully grounded. Each sits down, takes one fork, reaches for another and
// is blocked. Names are padded to the lengths that tell the sub-classes apart.
Task diners(int count, size_t shortest_name, size_t longest_name) {
  std::string predicates, actions, start, goal;
  for (int i = 0; i < count; ++i) {
    const std::string me = std::to_string(i);
    const auto add = [&](const std::string& verb, size_t length, const std::string& needs, const std::string& effects) {
      std::string name = verb + me;
      name.resize(length, '-');
      actions +=
          "(:action " + name + " :parameters () :precondition (and " + needs + ") :effect (and " + effects + "))";
    };
    add("sit", shortest_name, "(standing" + me + ")", "(not (standing" + me + ")) (seated" + me + ")");
    add("take", longest_name, "(seated" + me + ") (lying" + me + ")", "(not (lying" + me + ")) (held" + me + ")");
    add("reach", longest_name, "(held" + me + ")", "(reaching" + me + ")");
    add("block", longest_name, "(reaching" + me + ")", "(blocked" + me + ")");
    for (const char* fact : {"standing", "seated", "lying", "held", "reaching", "blocked"})
      predicates += "(" + (fact + me) + ")";
    start += "(standing" + me + ") (lying" + me + ")";
    goal += "(blocked" + me + ")";
  }
  return {"(define (domain table) (:requirements :strips) (:predicates " + predicates + ")" + actions + ")",
          "(define (problem dinner) (:domain table) (:init " + start + ") (:goal (and " + goal + ")))"};
}

TEST(RingStrategies, SolveByGoalPrefixesAndByWeaving) {
  EXPECT_TRUE(IsSolvedAs(DomainClass::RingDiners, diners(3, 55, 80)));
  EXPECT_TRUE(IsSolvedAs(DomainClass::RingStations, diners(3, 55, 94)));
  for (const int count : {1, 2, 4}) EXPECT_TRUE(IsSolvedAs(DomainClass::RingDiners, diners(count, 38, 84))) << count;
}

TEST(RingStrategies, WriteNoPlanWhenThePatternDoesNotFit) {
  EXPECT_TRUE(EndsWithoutPlan(solve(diners(2, 38, 107)), 0, "No plan found."));
}

// A lamp lit by an action or by a rule, once a switch has been closed.
Task switches(bool with_rules) {
  const std::string domain = R"(
    (define (domain switches) (:requirements :strips REQUIREMENT) (:predicates (closed-a) (closed-b) (open-b) (lit))
      LIGHT
      (:action wait-for :parameters () :precondition (and (closed-a)) :effect (and (open-b)))
      (:action close-it-b :parameters () :precondition (and (open-b)) :effect (and (closed-b) (not (open-b)))))";
  const auto [requirement, light] =
      with_rules
          ? std::pair{":derived-predicates", "(:derived (lit) (and (closed-b)))"}
          : std::pair{"", "(:action light-the-lamp :parameters () :precondition (and (closed-b)) :effect (and (lit)))"};
  return {replaced(replaced(domain, "REQUIREMENT", requirement), "LIGHT", light) + ")",
          "(define (problem dark) (:domain switches) (:init (closed-a)) (:goal (and (lit))))"};
}

TEST(GroundSwitching, IsSolvedWithAndWithoutRules) {
  for (const bool with_rules : {false, true}) {
    EXPECT_TRUE(IsSolvedAs(DomainClass::GroundSwitching, switches(with_rules))) << with_rules;
  }
}

// These strategies read structure and the lengths of names, never a word, so a user's own names
// keep the class.
TEST(FirstRoadStrategies, KeepTheirClassUnderOtherNames) {
  const std::pair<DomainClass, Task> cases[] = {
      {DomainClass::Pipelines, stored_task("canal")},  {DomainClass::RingDiners, diners(3, 55, 80)},
      {DomainClass::RingStations, diners(3, 55, 94)},  {DomainClass::RingDiners, diners(2, 38, 84)},
      {DomainClass::GroundSwitching, switches(false)}, {DomainClass::GroundSwitching, switches(true)},
  };
  for (const auto& [domain_class, task] : cases) {
    for (const unsigned seed : {1, 2}) {
      EXPECT_TRUE(IsSolvedAs(domain_class, respelt(task, seed))) << static_cast<int>(domain_class) << ", seed " << seed;
    }
  }
}

// A goal that holds from the start needs no strategy, and its plan file is the class's own.
TEST(FirstRoadStrategies, SolveAGoalThatHoldsFromTheStartByTheEmptyPlan) {
  const std::pair<DomainClass, Task> cases[] = {
      {DomainClass::RingDiners, diners(3, 55, 80)},
      {DomainClass::RingStations, diners(3, 55, 94)},
      {DomainClass::GroundSwitching, switches(false)},
      {DomainClass::GroundSwitching, switches(true)},
  };
  for (const auto& [domain_class, task] : cases) expect_empty_plan_for_goals_at_start(domain_class, task);
  // A goal that names no place of a batch makes the network no pipeline.
  for (const Task& task : {stored_task("canal"), canal_with_deadline("9")}) {
    expect_empty_plan_for_goal(DomainClass::Pipelines, task, "(in b1 hill)");
  }

  // Without -out the rings name the plan file after the problem.
  const Task task = diners(3, 55, 80);
  const Workspace folder(with_goal(task, initial_facts_steps_change(task).front()));
  const Outcome outcome = folder.run({"-o", "domain.pddl", "-f", "problem.pddl"}, "problem.pddl.soln");
  ASSERT_TRUE(IsSolved(outcome));
  EXPECT_EQ(outcome.header("NrActions"), 0);
  EXPECT_THAT(outcome.out, HasSubstr("Answer file is problem.pddl.soln"));
}

// Growing goal prefixes and one sub-plan for each goal both take the goal to be a list of facts.
TEST(FirstRoadStrategies, LeaveAGoalThatIsNoListOfFactsToTheGeneralRoad) {
  EXPECT_TRUE(IsSolvedAsLookalikeOf(DomainClass::RingDiners,
                                    with_problem(diners(3, 55, 80), "(:goal (and", "(:goal (or (seated0)")));
  EXPECT_TRUE(IsSolvedAsLookalikeOf(DomainClass::GroundSwitching,
                                    with_problem(switches(true), "(and (lit))", "(or (lit) (closed-b))")));
}

}  // namespace
}  // namespace korvex::testing
