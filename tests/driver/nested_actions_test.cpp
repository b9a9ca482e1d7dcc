// Tasks in which one action has to run inside another, whose end needs what the inner ones give.
// The search takes each action as one step and may not find such plans, but grounding must not
// claim that none exists: the run ends with a valid plan, or without one and with status 0. Each
// row's plan, written here, is judged by the independent checker. Where no action can ever reach
// the goal, the claim stays.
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
  EXPECT_TRUE(IsSolvedOrNotFound(workspace.solve()));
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

// Other stories: the start gives what another action needs only at its start, keeps it to the
// end, or gives it inside a window that literals open.
const Task kCrane = {R"((define (domain crane) (:requirements :strips :typing :durative-actions) (:types beam)
  (:predicates (held ?b - beam) (bolted ?b - beam) (placed ?b - beam))
  (:durative-action hold :parameters (?b - beam) :duration (= ?duration 10) :condition (at end (bolted ?b))
   :effect (and (at start (held ?b)) (at end (not (held ?b))) (at end (placed ?b))))
  (:durative-action bolt :parameters (?b - beam) :duration (= ?duration 3)
   :condition (at start (held ?b)) :effect (at end (bolted ?b)))))",
                     R"((define (problem crane1) (:domain crane) (:objects b1 b2 - beam) (:init)
  (:goal (and (placed b1) (placed b2)))))"};

const Task kVault = {R"((define (domain vault) (:requirements :strips :durative-actions)
  (:predicates (unlocked) (taken) (logged))
  (:durative-action unlock :parameters () :duration (= ?duration 5) :condition (at end (taken))
   :effect (and (at start (unlocked)) (at end (logged))))
  (:durative-action take :parameters () :duration (= ?duration 1) :condition (at start (unlocked))
   :effect (at end (taken)))))",
                     "(define (problem vault1) (:domain vault) (:init) (:goal (logged)))"};

const Task kGateInAWindow = {R"((define (domain gate) (:requirements :strips :durative-actions :timed-initial-literals)
  (:predicates (gate-open) (green) (through) (shut))
  (:durative-action hold-gate :parameters () :duration (= ?duration 6) :condition (at end (through))
   :effect (and (at start (gate-open)) (at end (not (gate-open))) (at end (shut))))
  (:durative-action drive :parameters () :duration (= ?duration 2)
   :condition (and (over all (gate-open)) (over all (green))) :effect (at end (through)))))",
                             "(define (problem gate1) (:domain gate) (:init (at 3 (green)) (at 8 (not (green)))) "
                             "(:goal (shut)))"};

INSTANTIATE_TEST_SUITE_P(
    OtherStories, NestedAction,
    ::testing::Values(NestedTask{"NeededAtTheInnerStart", kCrane,
                                 "0.000: (hold b1) [10]\n0.001: (bolt b1) [3]\n0.000: (hold b2) [10]\n"
                                 "0.001: (bolt b2) [3]\n"},
                      NestedTask{"KeptToTheEnd", kVault, "0.000: (unlock) [5]\n0.001: (take) [1]\n"},
                      NestedTask{"InsideAWindow", kGateInAWindow, "1.000: (hold-gate) [6]\n3.001: (drive) [2]\n"}),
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
