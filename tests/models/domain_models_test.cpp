// Each domain model from end to end, on a small task of its family.
#include "harness/classified.h"
#include "harness/goals_at_start.h"
#include "support/formatted.h"

namespace korvex::testing {
namespace {

double metric_as(DomainClass domain_class, const Task& task) {
  Outcome outcome;
  EXPECT_TRUE(IsSolvedAs(domain_class, task, &outcome));
  return outcome.judged("metric").value_or(-1);
}

TEST(CarrierModel, DealsTheGoalsOutAndReadsDurationsFromTheState) {
  Outcome outcome;
  ASSERT_TRUE(IsSolvedAs(DomainClass::Carriers, stored_task("haulers"), &outcome));
  EXPECT_THAT(*outcome.plan, ::testing::AllOf(HasSubstr("(TIP RED"), HasSubstr("(TIP BLUE")));
}

TEST(CarrierModel, KeepsOrderingsAndSingleVisits) {
  Task task = with_domain(stored_task("haulers"), ":fluents", ":fluents :constraints");
  task = with_problem(with_problem(task, "(at blue yard)", ""), "(= (lot sand north) 3) (= (lot sand south) 4)",
                      "(= (lot sand north) 0) (= (lot sand south) 7)");
  for (const char* constraint :
       {"(sometime-before (> (in-yard sand) 0) (>= (in-yard lime) 5))",
        "(sometime-before (> (in-yard lime) 0) (>= (in-yard sand) 7))", "(at-most-once (at red south))"}) {
    const Task constrained = with_problem(task, "(:metric", "(:constraints " + std::string(constraint) + ") (:metric");
    EXPECT_TRUE(IsSolvedAs(DomainClass::Carriers, constrained)) << constraint;
  }
}

TEST(OrderModel, CutsTheGraphWhenThereAreTooFewStacks) {
  EXPECT_EQ(metric_as(DomainClass::OrderSequencing, stored_task("workshop")), 1);
  EXPECT_EQ(metric_as(DomainClass::OrderSequencing, with_problem(stored_task("workshop"), "(involves o4 p5)", "")), 0);
}

TEST(OrderModel, NeedsNoNumbersInTheNames) {
  Task task = stored_task("workshop");
  for (const auto& [numbered, plain] : {std::pair{"o1", "oak"}, {"o3", "elm"}, {"p2", "leg"}, {"o4", "o4000000"}}) {
    task = with_problem(task, numbered, plain);
  }
  EXPECT_EQ(metric_as(DomainClass::OrderSequencing, task), 1);
}

TEST(DeliveryModel, ServesTheEarliestDeadlineFirst) {
  const Task task = stored_task("freight");
  EXPECT_TRUE(IsSolvedAs(DomainClass::Deliveries, task));

  Task soft = with_domain(task, ":adl", ":adl :preferences");
  soft = with_problem(soft, "(deposited p1 farm t1)))",
                      "(at-its-address p1 farm) (preference soon (deposited p1 farm t3))))"
                      "(:metric minimize (is-violated soon))");
  EXPECT_EQ(metric_as(DomainClass::Deliveries, soft), 0);
}

TEST(DeliveryModel, WritesNoPlanForDeadlinesThatExcludeEachOther) {
  const Task task = with_problem(stored_task("freight"), "(at-its-address p2 mill)", "(deposited p2 mill t1)");
  EXPECT_TRUE(EndsWithoutPlan(solve(task), 0, "No plan found."));
}

TEST(StorageModel, FindsRoomForEveryCrate) {
  const Task task = stored_task("yard");
  EXPECT_EQ(metric_as(DomainClass::Storage, task), 0);
  EXPECT_EQ(metric_as(DomainClass::Storage, with_domain(task, ":preferences", ":preferences :constraints")), 0);
}

// The shed is the depot, whether the problem declares it before the wagon or after.
TEST(StorageModel, FindsTheDepotsInAnyOrderOfDeclaration) {
  for (const char* requirements : {":preferences", ":preferences :constraints"}) {
    const Task task = with_domain(stored_task("yard"), ":preferences", requirements);
    EXPECT_EQ(metric_as(DomainClass::Storage, task), 0) << requirements;
    EXPECT_EQ(metric_as(DomainClass::Storage,
                        with_problem(task, "flatbed - wagon barn - shed", "barn - shed flatbed - wagon")),
              0)
        << requirements;
  }
}

// In time and under hard constraints: the first shed with room would take the wet box with a dry
// one, on bays in contact.
TEST(StorageModel, StoresCratesThatMustStayApartInDifferentDepots) {
  EXPECT_TRUE(IsSolvedAs(DomainClass::Storage, stored_task("timed_yard")));
}

TEST(ReactionModel, ChoosesTheSubstancesThatPayMost) {
  EXPECT_EQ(metric_as(DomainClass::Reactions, stored_task("laboratory")), 6 + 2);
}

TEST(ReactionModel, StillReachesAHardGoal) {
  const Task task = with_problem(stored_task("laboratory"), "(preference p0b (ready soap))", "(ready soap)");
  EXPECT_TRUE(IsSolvedAs(DomainClass::Reactions, with_problem(task, "(* 6 (is", "(* 1 (is")));
}

// Scouts that map waypoints. The padding brings the counts up to those of a rover domain.
Task scouts(bool recharging, const std::string& problem_ending) {
  std::string padding;
  for (int i = 0; i < (recharging ? 22 : 21); ++i) padding += "(p" + std::to_string(i) + " ?w - waypoint)";
  const auto action = [&](const std::string& name, const char* parameters, const char* duration, const char* needs,
                          const char* at_start, const char* at_end) {
    const std::string head = name + " :parameters (?r - rover " + parameters + ")";
    if (!recharging)
      return "(:action " + head + " :precondition (and " + needs + ") :effect (and " + at_start + at_end + "))";
    return "(:durative-action " + head + " :duration (= ?duration " + duration + ") :condition (at start (and " +
           needs + ")) :effect (and (at start (and " + at_start + ")) (at end " + at_end + ")))";
  };
  std::string actions = action(
      "next", "?a ?b - waypoint", "5",
      recharging ? "(at ?r ?a) (has_trail_to ?r ?a ?b) (>= (charge ?r) 8)" : "(at ?r ?a) (has_trail_to ?r ?a ?b)",
      recharging ? "(not (at ?r ?a)) (decrease (charge ?r) 8)" : "(not (at ?r ?a)) (increase (wear) 10)", "(at ?r ?b)");
  actions += action("map", "?w - waypoint", "2", "(at ?r ?w)", "(p0 ?w)", "(mapped ?w)");
  actions += action("idle", "?a ?b ?c ?d ?e - waypoint", "1", "(p1 ?a)", "(p2 ?b)", "(p2 ?c)");
  for (int i = 0; i < 6; ++i)
    actions += action("idle" + std::to_string(i), "?w - waypoint", "1", "(p1 ?w)", "(p2 ?w)", "(p3 ?w)");
  if (recharging) {
    actions += action("refill", "?w - waypoint", "(/ (- 80 (charge ?r)) 7)",
                      "(at ?r ?w) (is_sky ?w) (<= (charge ?r) 80)", "(p0 ?w)", "(assign (charge ?r) 80)");
  }
  const std::string requirement = recharging ? ":durative-actions" : ":preferences";
  return {"(define (domain scouts) (:requirements :typing :fluents " + requirement + ") (:types rover waypoint)" +
              "(:predicates (at ?r - rover ?w - waypoint) (has_trail_to ?r - rover ?a ?b - waypoint)"
              " (mapped ?w - waypoint) (is_sky ?w - waypoint)" +
              padding + ")" + "(:functions (charge ?r - rover) (wear)" + (recharging ? " (age ?r - rover))" : ")") +
              actions + ")",
          R"((define (problem ridge) (:domain scouts) (:objects one two - rover a b c d - waypoint)
               (:init (at one a) (at two d) (is_sky a) (= (charge one) 20) (= (charge two) 0)
                      (has_trail_to one a b) (has_trail_to one b a) (has_trail_to one b c) (has_trail_to one c b)
                      (has_trail_to one c d) (has_trail_to one d c) (= (wear) 0)))" +
              problem_ending + ")"};
}

TEST(RoverModel, RechargesBeforeItHasTo) {
  // Mapping c on the charge at hand would leave the rover stranded there.
  EXPECT_TRUE(IsSolvedAs(DomainClass::Rovers, scouts(true, "(:goal (and (mapped a) (mapped c)))")));
}

TEST(RoverModel, PursuesOnlyTheSoftGoalsThatPay) {
  const Task task = scouts(false, R"((:goal (and (preference near (mapped b)) (preference far (mapped c))))
                                     (:metric minimize (+ (wear) (* 25 (is-violated near)) (* 4 (is-violated far)))))");
  EXPECT_EQ(metric_as(DomainClass::Rovers, task), 10 + 4);

  // What is lost anyway must not make the rest look too dear.
  const Task cut_off = with_problem(with_problem(task, "(has_trail_to one b c)", ""), "(* 4 (is", "(* 400 (is");
  EXPECT_EQ(metric_as(DomainClass::Rovers, cut_off), 10 + 400);
}

TEST(PipelineModel, SolvesTheGoalUnderAnyMixOfRequirements) {
  for (const char* requirements : {":typing :preferences", ":typing :constraints"}) {
    EXPECT_TRUE(
        IsSolvedAs(DomainClass::ConstrainedPipelines, with_domain(stored_task("canal"), ":typing", requirements)));
  }
}

TEST(DomainModels, LeaveOtherStructuresAndTimedLiteralsToTheGeneralRoad) {
  // The pave also moves the lorry, so that a position need not be changed by a drive.
  EXPECT_TRUE(IsSolvedAsLookalikeOf(DomainClass::Carriers, with_domain(stored_task("haulers"), "(at end (paved ?s))",
                                                                       "(at end (and (paved ?s) (at ?l ?s)))")));
  EXPECT_TRUE(IsSolvedAsLookalikeOf(DomainClass::Carriers, with_problem(stored_task("haulers"), "(is-yard yard)",
                                                                        "(is-yard yard) (at 3 (graded sand))")));
  // The truck areas are known by the name of their type.
  const Task freight = with_domain(stored_task("freight"), "trunk-bay", "cargo-bay");
  EXPECT_TRUE(IsSolvedAsLookalikeOf(DomainClass::Deliveries, with_problem(freight, "trunk-bay", "cargo-bay")));
  // A lowered box is on its bay but in no place.
  EXPECT_TRUE(IsSolvedAsLookalikeOf(DomainClass::Storage,
                                    with_domain(stored_task("yard"), "(on ?x ?b) (inside ?x ?p)))", "(on ?x ?b)))")));
}

// A model that reads no name keeps its task under any names; one that reads a name leaves the
// respelt task to the general road.
TEST(DomainModels, KeepTheirClassUnderOtherNamesOnlyWhereTheyReadNone) {
  const std::string soft_goals = R"((:goal (and (preference near (mapped b)) (preference far (mapped c))))
                                    (:metric minimize (+ (wear) (* 25 (is-violated near)) (* 4 (is-violated far)))))";
  const struct {
    const char* task;
    DomainClass domain_class;
    Task original;
    bool keeps_class;
  } cases[] = {
      {"haulers", DomainClass::Carriers, stored_task("haulers"), true},
      {"yard", DomainClass::Storage, stored_task("yard"), true},
      {"yard with constraints", DomainClass::Storage,
       with_domain(stored_task("yard"), ":preferences", ":preferences :constraints"), true},
      {"scouts", DomainClass::Rovers, scouts(false, soft_goals), true},
      {"recharging scouts", DomainClass::Rovers, scouts(true, "(:goal (and (mapped a) (mapped c)))"), false},
      {"freight", DomainClass::Deliveries, stored_task("freight"), false},
      {"workshop", DomainClass::OrderSequencing, stored_task("workshop"), false},
      {"laboratory", DomainClass::Reactions, stored_task("laboratory"), false},
  };
  for (const auto& [name, domain_class, original, keeps_class] : cases) {
    for (const unsigned seed : {1U, 2U}) {
      const Task task = respelt(original, seed);
      if (keeps_class) {
        EXPECT_TRUE(IsSolvedAs(domain_class, task)) << name << ", seed " << seed;
        continue;
      }
      const Outcome outcome = solve(task, {"-info_search", "1"});
      EXPECT_THAT(outcome.out, HasSubstr(formatted("only resembles class %d.", static_cast<int>(domain_class))))
          << name << ", seed " << seed;
      if (outcome.plan) {
        EXPECT_TRUE(IsSolved(outcome)) << name << ", seed " << seed;
      }
    }
  }
}

// A goal that holds from the start needs no model, and its plan file is the class's own.
TEST(DomainModels, SolveAGoalThatHoldsFromTheStartByTheEmptyPlan) {
  const std::pair<DomainClass, Task> cases[] = {
      {DomainClass::Carriers, stored_task("haulers")},
      {DomainClass::OrderSequencing, without_metric(stored_task("workshop"))},
      {DomainClass::Deliveries, stored_task("freight")},
      {DomainClass::Storage, without_metric(stored_task("yard"))},
      {DomainClass::Reactions, without_metric(stored_task("laboratory"))},
      {DomainClass::Rovers, scouts(false, "(:goal (mapped a))")},
      {DomainClass::Rovers, scouts(true, "(:goal (mapped a))")},
      {DomainClass::ConstrainedPipelines, with_domain(stored_task("canal"), ":typing", ":typing :preferences")},
  };
  for (const auto& [domain_class, task] : cases) expect_empty_plan_for_goals_at_start(domain_class, task);
}

// Where the start alone does not keep a hard constraint, or breaks a preference that steps can keep,
// the model still plans.
TEST(DomainModels, PlanForWhatAGoalAtTheStartLeavesOpen) {
  const Task yard = with_domain(without_metric(stored_task("yard")), ":preferences", ":preferences :constraints");
  const Task workshop =
      with_domain(without_metric(stored_task("workshop")), ":preferences", ":preferences :constraints");
  const struct {
    DomainClass domain_class;
    Task task;
    const char* goal;
    const char* constraint;
  } cases[] = {
      {DomainClass::Storage, yard, "(idle jib)", "(sometime (holds jib x1))"},
      {DomainClass::Storage, yard, "(idle jib)", "(within 10 (holds jib x1))"},
      {DomainClass::Storage, yard, "(idle jib)", "(and (sometime (holds jib x1)) (sometime (holds jib x2)))"},
      {DomainClass::OrderSequencing, workshop, "(and)", "(sometime (shipped o1))"},
  };
  for (const auto& [domain_class, task, goal, constraint] : cases) {
    // The constraints section follows the goal's.
    const Task constrained = with_goal(task, std::string(goal) + ") (:constraints " + constraint);
    Outcome outcome;
    EXPECT_TRUE(IsSolvedAs(domain_class, constrained, &outcome)) << constraint;
    EXPECT_GT(outcome.header("NrActions").value_or(0), 0) << constraint;
  }

  // Going to b and back costs 20, where the empty plan would cost 25 for the soft goal.
  const Task soft = scouts(false, R"((:goal (and (at one a) (preference near (mapped b))))
                                     (:metric minimize (+ (wear) (* 25 (is-violated near)))))");
  EXPECT_EQ(metric_as(DomainClass::Rovers, soft), 20);
}

// Where the goal holds from the start, the empty plan competes with the model's plan on the metric.
TEST(DomainModels, WriteTheEmptyPlanWhereItCostsLessThanTheModelsPlan) {
  const struct {
    const char* soft_goal;
    double metric;
  } cases[] = {
      {"(preference near (mapped b))", 20},  // b and back: 20 of wear against 25
      {"(preference far (mapped c))", 25},   // c and back: 40 of wear against 25
  };
  for (const auto& [soft_goal, metric] : cases) {
    const Task task = scouts(false, std::string("(:goal (and (at one a) ") + soft_goal +
                                        "))(:metric minimize (+ (wear) (* 25 (is-violated " +
                                        (metric == 20 ? "near" : "far") + "))))");
    EXPECT_EQ(metric_as(DomainClass::Rovers, task), metric) << soft_goal;
  }
}

// The model finds no plan that keeps this preference, and the empty plan, which breaks it eleven
// times, still solves the goal.
TEST(DomainModels, FallBackOnTheEmptyPlanForAGoalThatHoldsFromTheStart) {
  const Task task = with_goal(stored_task("workshop"), R"((and (spare-places n2) (unopened o1)
      (forall (?o - order ?p - product) (preference whole (imply (involves ?o ?p) (delivered ?o ?p))))))");
  Outcome outcome;
  ASSERT_TRUE(IsSolvedAs(DomainClass::OrderSequencing, task, &outcome));
  EXPECT_EQ(outcome.header("NrActions"), 0);
  EXPECT_EQ(outcome.judged("metric"), 11);
}

}  // namespace
}  // namespace korvex::testing
