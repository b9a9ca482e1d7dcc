// The strategies for power networks, numeric protocols and settlements.
#include <string>
#include <utility>

#include "harness/classified.h"
#include "harness/goals_at_start.h"
#include "partition/strategy_checks.h"

namespace korvex::testing {
namespace {

// Actions that never apply, to give a domain the number of actions that its class asks for.
std::string idle_actions(int count, const std::string& parameters) {
  // The caller's domain has to declare (never) and leave it out of :init. Each action here needs
  // that fact and can only delete it, so it stays false and none of them can enter a plan. A count
  // of zero gives an empty string.
  std::string actions;
  for (int i = 0; i < count; ++i) {
    actions += "(:action spare" + std::to_string(i) + " :parameters (" + parameters +
               ") :precondition (never) :effect (not (never)))\n";
  }
  return actions;
}

// Current flows from a breaker's second side along a row of switches, each entered at its first side.
const Task kStreet = {R"(
(define (domain psr) (:requirements :adl :derived-predicates)
  (:types device side line) (:constants earth - device side1 side2 - side)
  (:predicates (closed ?d - device) (breaker ?d - device) (faulty ?l - line) (ext ?l - line ?d - device ?s - side)
    (con ?d - device ?s - side ?e - device ?t - side) (unsafe ?d - device ?s - side) (affected ?d - device)
    (live ?d - device) (lit ?l - line))
  (:derived (unsafe ?d - device ?s - side)
    (and (closed ?d) (= ?s side1)
         (or (exists (?l - line) (and (ext ?l ?d side2) (faulty ?l)))
             (exists (?e - device) (and (con ?d side2 ?e side1) (unsafe ?e side1))))))
  (:derived (affected ?d - device) (and (breaker ?d) (unsafe ?d side1)))
  (:derived (live ?d - device)
    (and (closed ?d) (or (breaker ?d) (exists (?e - device) (and (con ?e side2 ?d side1) (live ?e))))))
  (:derived (lit ?l - line) (exists (?d - device) (and (ext ?l ?d side2) (live ?d))))
  (:action open :parameters (?x - device) :effect (not (closed ?x))
    :precondition (and (not (= ?x earth)) (closed ?x) (forall (?b - device) (not (affected ?b)))))
  (:action close :parameters (?x - device) :effect (closed ?x)
    :precondition (and (not (= ?x earth)) (not (closed ?x)) (forall (?b - device) (not (affected ?b)))))
  (:action wait :parameters () :precondition (exists (?b - device) (affected ?b))
    :effect (forall (?b - device) (when (affected ?b) (not (closed ?b))))))
)",
                      R"(
(define (problem street) (:domain psr) (:objects main near far - device yard lane field - line)
  (:init (breaker main) (closed main) (closed near) (closed far) (faulty field)
    (ext yard main side2) (ext lane near side2) (ext field far side2)
    (con main side2 near side1) (con near side2 far side1))
  (:goal (and (forall (?b - device) (not (affected ?b))) (lit yard) (lit lane))))
)"};

// All three devices start closed. The fault behind far makes far unsafe, then near, then main, so
// main is affected and wait is the only action that applies. It opens main, which leaves the yard
// and the lane dark. Closing main at once would bring the fault back, and with near open the lane
// stays dark, so the shortest plan is wait, open far, close main.
TEST(PowerNetworks, AFaultIsCutOffBeforeTheBreakerIsClosedAgain) {
  const Outcome outcome = solve(kStreet);
  ASSERT_TRUE(IsSolvedByStrategy(outcome));
  EXPECT_THAT(*outcome.plan, HasSubstr("(OPEN FAR)"));
}

// Bulbs in a row light each other once screwed in. One action applies the rule, its quantified effect
// alone or within a conjunction.
Task garland(bool bare_rule) {
  // The conditions are read in the state before the action, so one flow lights only the neighbours
  // of bulbs that already glow: the first lights b and the second c. Bulbs can be screwed in only
  // while the row is unplugged, so a plan screws in b and c, plugs in, and applies flow twice.
  const std::string rule = "(forall (?a ?b - bulb) (when (and (glows ?a) (next ?a ?b) (tight ?b)) (glows ?b)))";
  return {R"(
(define (domain garland) (:requirements :adl) (:types bulb)
  (:predicates (next ?a ?b - bulb) (tight ?b - bulb) (glows ?b - bulb) (plugged) (never))
  (:action flow :parameters () :precondition (plugged) :effect )" +
              (bare_rule ? rule : "(and " + rule + ")") + R"()
  (:action screw_in :parameters (?b - bulb) :precondition (not (plugged)) :effect (tight ?b))
  (:action plug :parameters () :effect (plugged))
  (:action unplug :parameters () :effect (not (plugged))))" +
              idle_actions(1, "") + ")",
          R"(
(define (problem tree) (:domain garland) (:objects a b c - bulb)
  (:init (glows a) (next a b) (next b c)) (:goal (and (glows c) (glows b))))
)"};
}

TEST(PowerNetworks, CompiledRulesAreAppliedAsSteps) {
  for (const bool bare_rule : {false, true}) EXPECT_TRUE(IsSolvedByStrategy(solve(garland(bare_rule)))) << bare_rule;
  // The added ?c is used nowhere in flow, so the task keeps its solutions and only the shape of
  // the rule's action changes.
  expect_solved_as_lookalike(with_domain(garland(false), "flow :parameters ()", "flow :parameters (?c - bulb)"), 104);
}

// Each guest takes the left spoon and is then stuck without the right one. A guest's plan is the
// same whoever else has begun, so only the order of the join makes the whole valid.
Task supper() {
  // For each guest enter, grasp, look and despair form a chain, each step needing what the one
  // before it added. The left spoons are x for a, y for b and z for c, with one unit free of each,
  // so all three grasps can succeed in whatever order they come. Four actions and seven idle ones
  // make eleven.
  return {R"(
(define (domain supper) (:requirements :typing :fluents) (:types guest spoon)
  (:predicates (left ?g - guest ?s - spoon) (right ?g - guest ?s - spoon) (seated ?g - guest) (holds ?g - guest)
               (hungry ?g - guest) (blocked ?g - guest) (never))
  (:functions (free ?s - spoon))
  (:action enter :parameters (?g - guest ?l ?r - spoon) :precondition (and (left ?g ?l) (right ?g ?r))
    :effect (seated ?g))
  (:action grasp :parameters (?g - guest ?l ?r - spoon)
    :precondition (and (seated ?g) (left ?g ?l) (right ?g ?r) (>= (free ?l) 1))
    :effect (and (holds ?g) (decrease (free ?l) 1)))
  (:action look_for_the_second_spoon_01 :parameters (?g - guest ?l ?r - spoon)
    :precondition (and (holds ?g) (left ?g ?l) (right ?g ?r)) :effect (hungry ?g))
  (:action despair :parameters (?g - guest ?l ?r - spoon) :precondition (and (hungry ?g) (left ?g ?l) (right ?g ?r))
    :effect (blocked ?g)))" +
              idle_actions(7, "?a ?b ?c ?d ?e - guest") + ")",
          R"(
(define (problem table) (:domain supper) (:objects a b c - guest x y z - spoon)
  (:init (left a x) (right a y) (left b y) (right b z) (left c z) (right c x)
         (= (free x) 1) (= (free y) 1) (= (free z) 1))
  (:goal (and (blocked a) (blocked b) (blocked c))))
)"};
}

Outcome solve_as_diners(const Task& task) {
  // What is done with supper() depends on the problem's file name, as the test with the short
  // sub-plan shows by running one task both ways. So the problem is written again under this name,
  // and the files are passed by hand instead of through solve().
  const Workspace workspace(task);
  workspace.write("three-people.pddl", task.problem);
  return workspace.run({"-o", "domain.pddl", "-f", "three-people.pddl", "-out", "plan.txt"});
}

TEST(NumericProtocols, SubPlansAreWovenTogether) {
  const Outcome outcome = solve_as_diners(supper());
  ASSERT_TRUE(IsSolvedByStrategy(outcome));
  // The last entry stands before the first grasp, so all guests have entered before one of them
  // grasps, and all have looked before one despairs. Sub-plans merely set end to end would fail
  // both checks, since the second guest's entry would follow the first guest's grasp.
  EXPECT_LT(outcome.plan->rfind("(ENTER"), outcome.plan->find("(GRASP"));
  EXPECT_LT(outcome.plan->rfind("(LOOK"), outcome.plan->find("(DESPAIR"));
}

TEST(NumericProtocols, ASubPlanTooShortForThePatternLeavesNoPlan) {
  // With (hungry b) given, guest b needs only despair, one step where the others need four, so the
  // sub-plans no longer match step for step. The task itself stays solvable, as the second run
  // proves.
  const Task task = {supper().domain, replaced(supper().problem, "(:init", "(:init (hungry b)")};
  EXPECT_TRUE(EndsWithoutPlan(solve_as_diners(task), 0, "No plan found."));
  EXPECT_TRUE(IsSolvedByStrategy(solve(task))) << "under another file name the whole goal is searched for";
}

TEST(NumericProtocols, AGoalThatIsNoListOfFactsIsSolvedGenerically) {
  // The added condition holds at the start and goes on holding, because grasp lowers a stock only
  // when it is at least 1. It asks nothing of the plan, but one member of the goal is now a
  // comparison.
  expect_solved_as_lookalike(with_problem(supper(), "(:goal (and", "(:goal (and (>= (free x) 0)"), 107);
}

// A wooded hill and a bare plain. The layout is what counts: the terrains are the 15th to 17th
// predicates from the end, and each place has seven stocks, listed last.
Task colony() {
  // Five named predicates and twelve spare ones make seventeen. Counted from the end, wooded is
  // the 17th, rocky the 16th and rich the 15th, so a predicate added or dropped after them moves
  // the terrains out of place.
  std::string spare_predicates;
  for (int i = 0; i < 12; ++i) spare_predicates += "(spare" + std::to_string(i) + ")";
  std::string stocks;
  for (const std::string place : {"green_hill", "bare_plain"}) {
    for (const char* good : {"huts", "planks", "logs", "clay", "rocks", "sand", "embers"}) {
      stocks += "(= (stock " + std::string(good) + " " + place + ") 0)";
    }
  }
  // A hut takes two planks and one rock, so three huts need six logs and three rocks, and only the
  // hill yields them. Planks are not portable, so four logs and two rocks are carried to the plain
  // and the logs are split there. That is 6 chops, 3 quarryings, 6 carries, 6 splits and 3 huts:
  // 24 steps.
  return {R"(
(define (domain colony) (:requirements :typing :fluents) (:types place good)
  (:constants huts planks logs clay rocks sand embers - good)
  (:predicates (wooded ?p - place) (rocky ?p - place) (rich ?p - place) (portable ?g - good) (never))" +
              spare_predicates + R"()
  (:functions (stock ?g - good ?p - place))
  (:action chop :parameters (?p - place) :precondition (wooded ?p) :effect (increase (stock logs ?p) 1))
  (:action quarry :parameters (?p - place) :precondition (rocky ?p) :effect (increase (stock rocks ?p) 1))
  (:action split :parameters (?p - place) :precondition (>= (stock logs ?p) 1)
    :effect (and (decrease (stock logs ?p) 1) (increase (stock planks ?p) 1)))
  (:action kindle :parameters (?p - place) :precondition (>= (stock logs ?p) 1)
    :effect (and (decrease (stock logs ?p) 1) (increase (stock embers ?p) 1)))
  (:action carry :parameters (?g - good ?a ?b - place) :precondition (and (portable ?g) (>= (stock ?g ?a) 1))
    :effect (and (decrease (stock ?g ?a) 1) (increase (stock ?g ?b) 1)))
  (:action put_up_a_new_hut :parameters (?p - place)
    :precondition (and (>= (stock planks ?p) 2) (>= (stock rocks ?p) 1))
    :effect (and (decrease (stock planks ?p) 2) (decrease (stock rocks ?p) 1) (increase (stock huts ?p) 1))))" +
              idle_actions(18, "?p - place") + ")",
          R"(
(define (problem shelter) (:domain colony) (:objects green_hill bare_plain - place)
  (:init (wooded green_hill) (rocky green_hill) (portable logs) (portable rocks) )" +
              stocks + ") (:goal (and (>= (stock huts bare_plain) 2) (>= (stock huts green_hill) 1))))"};
}

TEST(Settlements, RawMaterialsAreProducedBeforeTheStepsThatTookThemOnCredit) {
  const Outcome outcome = solve(colony());
  ASSERT_TRUE(IsSolvedByStrategy(outcome));
  EXPECT_LT(outcome.plan->rfind("(CHOP"), outcome.plan->find("(SPLIT"));
  // Since 24 steps are enough, the limit leaves room for detours, but not for producing large
  // stocks that no hut uses.
  EXPECT_LT(outcome.header("NrActions"), 100) << "the first pass's ample stocks were not cut down";
}

TEST(Settlements, ADomainWithAnotherLayoutIsSolvedGenerically) {
  // Only the name changes, from ten letters to four. What can be produced, carried and built stays
  // the same, so the goal can still be reached.
  expect_solved_as_lookalike({colony().domain, replaced(colony().problem, "green_hill", "hill")}, 5);
}

// None of these strategies reads a word of the domain, so a user's own names keep the class.
TEST(NumericStrategies, KeepTheirClassUnderOtherNames) {
  const std::pair<DomainClass, Task> cases[] = {
      {DomainClass::PowerRestorationCompiled, garland(false)},
      {DomainClass::PowerRestorationCompiled, garland(true)},
      {DomainClass::NumericProtocols, supper()},
      {DomainClass::Settlements, colony()},
  };
  for (const auto& [domain_class, task] : cases) {
    for (const unsigned seed : {1, 2}) {
      EXPECT_TRUE(IsSolvedAs(domain_class, respelt(task, seed))) << static_cast<int>(domain_class) << ", seed " << seed;
    }
  }
}

// A goal that holds from the start needs no strategy, and its plan file is the class's own.
TEST(NumericStrategies, SolveAGoalThatHoldsFromTheStartByTheEmptyPlan) {
  const std::pair<DomainClass, Task> cases[] = {
      {DomainClass::PowerRestoration, kStreet},
      {DomainClass::PowerRestorationCompiled, garland(false)},
      {DomainClass::NumericProtocols, supper()},
      {DomainClass::Settlements, colony()},
  };
  for (const auto& [domain_class, task] : cases) expect_empty_plan_for_goals_at_start(domain_class, task);
}

}  // namespace
}  // namespace korvex::testing
