// The trajectory check that steers the searches, the plan check and the independent checker give one
// verdict on every modal operator, in untimed and in timed plans, at the boundaries of its times.
#include "constraints/trajectory.h"

#include "harness/numeric_task.h"
#include "harness/written_plans.h"
#include "numsearch/successor.h"
#include "plans/plan_check.h"

namespace korvex::testing {
namespace {

// Being off is a fact of its own and not the lack of `on`, which lets a lamp be neither during a
// step. The string has to stand above the two domains, because they are built from it at start-up
// and the globals of one source file are set up in order.
const std::string kLampTypes = "(:types lamp) (:predicates (on ?l - lamp) (off ?l - lamp) (seen ?l - lamp))";

// Declaring durative actions would make the task a timed one.
const std::string kInstantLamps = "(:requirements :typing :constraints :preferences)" + kLampTypes + R"(
  (:action up :parameters (?l - lamp) :precondition (off ?l) :effect (and (on ?l) (not (off ?l))))
  (:action down :parameters (?l - lamp) :precondition (on ?l) :effect (and (off ?l) (not (on ?l)))))";

// Between the start and the end of a step its lamp is neither on nor off. A flick puts a lamp out
// for the length of the step.
const std::string kDurativeLamps =
    "(:requirements :typing :durative-actions :constraints :preferences)" + kLampTypes + R"(
  (:durative-action up :parameters (?l - lamp) :duration (= ?duration 2) :condition (at start (off ?l))
    :effect (and (at start (not (off ?l))) (at end (on ?l))))
  (:durative-action down :parameters (?l - lamp) :duration (= ?duration 2) :condition (at start (on ?l))
    :effect (and (at start (not (on ?l))) (at end (off ?l))))
  (:durative-action flick :parameters (?l - lamp) :duration (= ?duration 2) :condition (at start (on ?l))
    :effect (and (at start (not (on ?l))) (at end (on ?l)) (at end (seen ?l)))))";

// At the start c is on while a and b are off, which the expected verdicts count on.
Task lamps(const std::string& actions, const std::string& constraints, const std::string& goal) {
  return task_of(actions, "(:objects a b c - lamp) (:init (on c) (off a) (off b)) (:goal " + goal + ") (:constraints " +
                              constraints + ")");
}

// The empty goal holds in every state, so the verdict on a plan that can be carried out rests on
// the preference: the metric is 0 when it is kept and 1 when it is broken.
Task preferring(const std::string& actions, const std::string& modal) {
  Task task = lamps(actions, "(preference p " + modal + ")", "(and)");
  // The last parenthesis closes the problem, so the metric goes in just before it.
  task.problem.insert(task.problem.rfind(')'), "(:metric minimize (is-violated p))");
  return task;
}

// `kept` is what all three checks have to answer. Semicolons part the steps of a plan, and a timed
// step gives its start, action, lamp and duration: `1 up a 2` has a lit at 3, which `(within 3 (on
// a))` accepts, while `2 up a 2` lights it at 4, too late.
struct Case {
  const std::string* actions;
  const char* modal;
  const char* plan;
  bool kept;
};

// Applies whole steps in the order written; their times and durations are handed on through
// `traj_plan`, not to the call that makes the next state.
bool kept_by_trajectory_check(const WrittenPlan& plan) {
  seed_constraint_markers();
  dis_State state = S0;
  for (const WrittenStep& step : plan) {
    const int op = op_named(step.call());
    traj_plan.push_back({op, step.time, step.duration});
    EXPECT_TRUE(dis_result_to_dest(state, dis_State(state), op)) << step.call();
  }
  // The answer concerns hard constraints, of which there are none here. The call still has to come
  // before the metric is read from `state`.
  dis_check_constraints(state);
  return dis_metric_value(state) == 0;
}

bool kept_by_plan_check(const WrittenPlan& plan) {
  const Verdict verdict = check_plan(plan);
  EXPECT_TRUE(verdict.valid()) << verdict.fault;
  // A broken preference leaves the plan valid, so it has to be looked up among the violations,
  // under its name in capitals.
  return !verdict.violations.contains("P");
}

// Works from the task itself and the plan's text, not from the grounded tables.
bool kept_by_independent_checker(const Task& task, const WrittenPlan& plan) {
  const Workspace workspace(task);
  workspace.write("plan.txt", text_of(plan));
  // An `Outcome` is filled in by hand for the sake of `judged`, which picks the metric out of the
  // verdict.
  Outcome judged;
  judged.verdict = workspace.judge("plan.txt");
  EXPECT_THAT(judged.verdict, ::testing::StartsWith("valid"));
  return judged.judged("metric") == 0;
}

class Verdicts : public ::testing::TestWithParam<Case> {};

// Many timed rows sit on the edge of an interval. `0.5 flick c 2` has c dark from 0.5 until it is
// lit again at 2.5, so `hold-after 2.5` is kept and `hold-after 2` is not. `4.5 flick c 2` has no
// event between 5 and 6, yet c is dark throughout, which breaks `hold-during 5 6`. When c is off
// and a is on both from 3, neither comes before the other, and `sometime-before` is broken.
TEST_P(Verdicts, AreTheSameInEveryCheck) {
  const auto& [actions, modal, text, kept] = GetParam();
  const Task task = preferring(*actions, modal);
  // Fills the global tables for the two checks that are given only the plan.
  ground_numeric(task);
  const WrittenPlan plan = plan_of(text);
  SCOPED_TRACE(std::string(modal) + " after " + text);
  EXPECT_EQ(kept_by_independent_checker(task, plan), kept);
  EXPECT_EQ(kept_by_plan_check(plan), kept);
  EXPECT_EQ(kept_by_trajectory_check(plan), kept);
}

// In an untimed plan the k-th step is at time k.
INSTANTIATE_TEST_SUITE_P(
    Untimed, Verdicts,
    ::testing::Values(Case{&kInstantLamps, "(at end (on b))", "up b; down b", false},
                      Case{&kInstantLamps, "(always (on c))", "down c; up c", false},
                      Case{&kInstantLamps, "(sometime (on b))", "up b; down b", true},
                      Case{&kInstantLamps, "(within 2 (on b))", "up a; up b", true},
                      Case{&kInstantLamps, "(within 2 (on b))", "up a; down c; up b", false},
                      Case{&kInstantLamps, "(within 0 (on c))", "down c", true},
                      Case{&kInstantLamps, "(at-most-once (on c))", "down c; up c", false},
                      Case{&kInstantLamps, "(sometime-after (on a) (on b))", "up b; down b; up a", false},
                      Case{&kInstantLamps, "(sometime-before (on c) (on a))", "up a", false},
                      Case{&kInstantLamps, "(always-within 1 (on a) (on b))", "up a; up b", true},
                      Case{&kInstantLamps, "(always-within 1 (on a) (on b))", "up a; down c; up b", false},
                      Case{&kInstantLamps, "(hold-during 1 3 (on c))", "up a; up b; down c", true},
                      Case{&kInstantLamps, "(hold-during 1 3 (on c))", "up a; down c", false},
                      Case{&kInstantLamps, "(hold-after 2 (on b))", "up a; up b", true},
                      Case{&kInstantLamps, "(hold-after 2 (on b))", "up a; down c; up b", false}));

// What a step does at its start happens at its start, and events at one time form one state.
INSTANTIATE_TEST_SUITE_P(
    Timed, Verdicts,
    ::testing::Values(Case{&kDurativeLamps, "(always (or (on a) (off a)))", "1 up a 2", false},
                      Case{&kDurativeLamps, "(sometime (seen c))", "1 flick c 2", true},
                      Case{&kDurativeLamps, "(within 3 (on a))", "1 up a 2", true},
                      Case{&kDurativeLamps, "(within 3 (on a))", "2 up a 2", false},
                      Case{&kDurativeLamps, "(at-most-once (on c))", "1 flick c 2", false},
                      Case{&kDurativeLamps, "(sometime-after (on a) (off c))", "1 up a 2; 1 down c 2", true},
                      Case{&kDurativeLamps, "(sometime-before (on a) (off c))", "1 down c 2; 1 up a 2", false},
                      Case{&kDurativeLamps, "(sometime-before (on a) (off c))", "1 down c 2; 1.5 up a 2", true},
                      Case{&kDurativeLamps, "(always-within 1 (on a) (on b))", "1 up a 2; 1 up b 2", true},
                      Case{&kDurativeLamps, "(always-within 1 (on a) (on b))", "1 up a 2; 2 up b 2", true},
                      Case{&kDurativeLamps, "(always-within 1 (on a) (on b))", "1 up a 2; 3 up b 2", false},
                      Case{&kDurativeLamps, "(hold-during 0 3 (on c))", "2 flick c 2", false},
                      Case{&kDurativeLamps, "(hold-during 0 2 (on c))", "2 flick c 2", true},
                      Case{&kDurativeLamps, "(hold-during 5 6 (on c))", "4.5 flick c 2", false},
                      Case{&kDurativeLamps, "(hold-after 2.5 (on c))", "0.5 flick c 2", true},
                      Case{&kDurativeLamps, "(hold-after 2 (on c))", "0.5 flick c 2", false}));

// Two lamps to be switched on, the second within one time unit of the first.
class LampTask : public ::testing::TestWithParam<const std::string*> {};

// The deadline is a hard constraint here. With steps of length 2, lighting a and only then
// starting on b would put b 2 units behind, so a durative plan has to overlap the two or light b
// first.
TEST_P(LampTask, IsSolvedWithinItsDeadline) {
  EXPECT_TRUE(IsSolved(solve(lamps(*GetParam(), "(always-within 1 (on a) (on b))", "(and (on a) (on b))"))));
}

INSTANTIATE_TEST_SUITE_P(UntimedAndDurative, LampTask, ::testing::Values(&kInstantLamps, &kDurativeLamps));

}  // namespace
}  // namespace korvex::testing
