// Tasks in which one action has to run inside another, whose end needs what the inner ones give.
// The search takes each action as one step and does not find such plans, but grounding must not
// claim that none exists: the run ends without a plan and with status 0. Each row's plan, written
// here, is judged by the independent checker. Where no action can ever reach the goal, the claim stays.
#include <string>

#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

struct NestedTask {
  const char* name;
  Task task;
  std::string plan;  // one that the checker accepts
};

void PrintTo(const NestedTask& row, std::ostream* out) { *out << row.name; }

// SEDATE keeps the patient under from its start to its end, and its end needs the wound closed,
// which only a SUTURE inside it does.
const Task kSurgery = {R"((define (domain surgery) (:requirements :typing :durative-actions) (:types patient)
  (:predicates (under ?p - patient) (operated ?p - patient) (closed ?p - patient) (recovered ?p - patient) (staff))
  (:durative-action sedate :parameters (?p - patient) :duration (= ?duration 60)
   :condition (at end (closed ?p))
   :effect (and (at start (under ?p)) (at end (not (under ?p))) (at end (recovered ?p))))
  (:durative-action operate :parameters (?p - patient) :duration (= ?duration 40)
   :condition (over all (under ?p)) :effect (at end (operated ?p)))
  (:durative-action suture :parameters (?p - patient) :duration (= ?duration 10)
   :condition (and (at start (operated ?p)) (over all (under ?p))) :effect (at end (closed ?p)))))",
                       R"((define (problem day-1) (:domain surgery) (:objects kim - patient) (:init)
  (:goal (recovered kim))))"};

const std::string kSurgeryPlan = "0.000: (sedate kim) [60]\n0.001: (operate kim) [40]\n40.002: (suture kim) [10]\n";

std::string surgery_plan(const std::string& patient, int sedation, int operation) {
  const std::string end_of_operation = std::to_string(operation) + ".002";
  return "0.000: (sedate " + patient + ") [" + std::to_string(sedation) + "]\n0.001: (operate " + patient + ") [" +
         std::to_string(operation) + "]\n" + end_of_operation + ": (suture " + patient + ") [10]\n";
}

Task untyped(const Task& task) {
  Task plain = with_domain(with_domain(task, " - patient", ""), "(:types patient)", "");
  plain = with_domain(plain, ":typing", ":strips");
  return with_problem(plain, " - patient", "");
}

// SEDATE's start takes away a fact, whose absence the inner actions need.
const Task kNegatedSurgery = {
    R"((define (domain surgery) (:requirements :typing :durative-actions :negative-preconditions)
  (:types patient) (:predicates (awake ?p - patient) (operated ?p - patient) (closed ?p - patient) (recovered ?p - patient))
  (:durative-action sedate :parameters (?p - patient) :duration (= ?duration 60)
   :condition (at end (closed ?p))
   :effect (and (at start (not (awake ?p))) (at end (awake ?p)) (at end (recovered ?p))))
  (:durative-action operate :parameters (?p - patient) :duration (= ?duration 40)
   :condition (over all (not (awake ?p))) :effect (at end (operated ?p)))
  (:durative-action suture :parameters (?p - patient) :duration (= ?duration 10)
   :condition (and (at start (operated ?p)) (over all (not (awake ?p)))) :effect (at end (closed ?p)))))",
    with_problem(kSurgery, "(:init)", "(:init (awake kim))").problem};

const Task kThreePatients =
    with_problem(with_problem(kSurgery, "kim - patient", "kim lee max - patient"), "(:goal (recovered kim))",
                 "(:goal (and (recovered kim) (recovered lee) (recovered max)))");

class NestedAction : public ::testing::TestWithParam<NestedTask> {};

TEST_P(NestedAction, EndsWithoutAClaimOfProof) {
  const Workspace workspace(GetParam().task);
  workspace.write("witness.txt", GetParam().plan);
  ASSERT_THAT(workspace.judge("witness.txt"), ::testing::StartsWith("valid"));
  EXPECT_TRUE(EndsWithoutPlan(workspace.solve(), 0, "No plan found."));
}

INSTANTIATE_TEST_SUITE_P(
    Surgery, NestedAction,
    ::testing::Values(
        NestedTask{"AsStated", kSurgery, kSurgeryPlan},
        NestedTask{"InnerJustFits", with_domain(kSurgery, "(= ?duration 40)", "(= ?duration 49)"),
                   surgery_plan("kim", 60, 49)},
        NestedTask{"OuterJustLongEnough", with_domain(kSurgery, "(= ?duration 60)", "(= ?duration 51)"),
                   surgery_plan("kim", 51, 40)},
        NestedTask{"NeededAtStart", with_domain(kSurgery, "(over all (under ?p))", "(at start (under ?p))"),
                   kSurgeryPlan},
        NestedTask{"NeededAtEnd", with_domain(kSurgery, "(over all (under ?p))", "(at end (under ?p))"), kSurgeryPlan},
        NestedTask{"GoalOfTheInnerAction", with_problem(kSurgery, "(:goal (recovered kim))", "(:goal (closed kim))"),
                   kSurgeryPlan},
        NestedTask{"Untyped", untyped(kSurgery), kSurgeryPlan},
        NestedTask{"StartTakesAway", kNegatedSurgery, kSurgeryPlan},
        NestedTask{"ThreePatients", kThreePatients,
                   surgery_plan("kim", 60, 40) + surgery_plan("lee", 60, 40) + surgery_plan("max", 60, 40)}),
    row_name);

// Nothing gives STAFF, and the start of SEDATE gives nothing that SUTURE needs: no plan exists,
// and grounding proves it.
TEST(NestedAction, UnreachableGoalIsStillProven) {
  for (const Task& task : {with_domain(kSurgery, "(over all (under ?p)) :effect (at end (operated",
                                       "(and (over all (under ?p)) (at start (staff))) :effect (at end (operated"),
                           with_domain(kSurgery, "(over all (under ?p))) :effect (at end (closed",
                                       "(over all (recovered ?p))) :effect (at end (closed"),
                           with_domain(untyped(kSurgery), "(over all (under ?p))) :effect (at end (closed",
                                       "(over all (recovered ?p))) :effect (at end (closed")}) {
    EXPECT_TRUE(EndsWithoutPlan(solve(task), 1, "No plan will solve it"));
  }
}

}  // namespace
}  // namespace korvex::testing
