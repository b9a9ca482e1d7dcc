// Small tasks written as a user writes a first domain, each solvable, each run through the real
// program with its plan judged by the independent checker. Every group holds a way of writing a
// task that the general road once misread, so that it gave up or claimed that no plan exists.
#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

struct HandWritten {
  const char* name;
  Task task;
  Words options = {};
};

void PrintTo(const HandWritten& task, std::ostream* out) { *out << task.name; }

class HandWrittenTask : public ::testing::TestWithParam<HandWritten> {};

TEST_P(HandWrittenTask, IsSolved) {
  const HandWritten& task = GetParam();
  EXPECT_TRUE(IsSolved(solve(task.task, task.options)));
}

std::string case_name(const ::testing::TestParamInfo<HandWritten>& info) { return info.param.name; }

// A durative action whose conditions hold before it starts: the road that every group below
// departs from.
const Task kPlainDurative = {R"(
  (define (domain plain) (:requirements :strips :durative-actions) (:predicates (p) (q))
   (:durative-action a :parameters () :duration (= ?duration 1)
    :condition (at start (p)) :effect (at end (q)))))",
                             "(define (problem plain1) (:domain plain) (:init (p)) (:goal (q)))"};

INSTANTIATE_TEST_SUITE_P(Plain, HandWrittenTask, ::testing::Values(HandWritten{"AtStartCondition", kPlainDurative}),
                         case_name);

// A literal undoes the goal after the step that could first achieve it, so the step has to come
// after the literal: the goal is tested once every literal has happened.
const Task kGoalUndoneByALiteral = {R"(
  (define (domain undone) (:requirements :strips :durative-actions :timed-initial-literals) (:predicates (g))
   (:durative-action make :parameters () :duration (= ?duration 1) :condition () :effect (at end (g)))))",
                                    "(define (problem undone1) (:domain undone) (:init (at 5 (not (g)))) (:goal (g)))"};

const Task kNegatedGoalUndoneByALiteral = {R"(
  (define (domain redone) (:requirements :strips :negative-preconditions :durative-actions :timed-initial-literals)
   (:predicates (f))
   (:durative-action clear :parameters () :duration (= ?duration 1) :condition () :effect (at end (not (f))))))",
                                           R"((define (problem redone1) (:domain redone) (:init (f) (at 5 (f)))
                                                (:goal (not (f)))))"};

// `use` has to wait for the literal that gives it (r), and by then another has taken away the (g)
// that `make` gave it: `make` has to come after that literal too.
const Task kConditionUndoneBeforeItsUse = {R"(
  (define (domain reused) (:requirements :strips :durative-actions :timed-initial-literals) (:predicates (g) (r) (done))
   (:durative-action make :parameters () :duration (= ?duration 1) :condition () :effect (at end (g)))
   (:durative-action use :parameters () :duration (= ?duration 1)
    :condition (and (at start (g)) (at start (r))) :effect (at end (done)))))",
                                           R"((define (problem reused1) (:domain reused)
                                                (:init (at 5 (not (g))) (at 6 (r))) (:goal (done))))"};

INSTANTIATE_TEST_SUITE_P(TimedLiterals, HandWrittenTask,
                         ::testing::Values(HandWritten{"GoalDeletedLater", kGoalUndoneByALiteral},
                                           HandWritten{"NegatedGoalAddedLater", kNegatedGoalUndoneByALiteral},
                                           HandWritten{"ConditionDeletedBeforeItsUse", kConditionUndoneBeforeItsUse}),
                         case_name);

// A disjunction under a universal quantifier, over 24 objects: multiplied out in full it would be
// 2^24 conjunctions, of which two matter.
std::string quantified_disjunction_domain(const std::string& precondition, const std::string& effect) {
  return R"(
  (define (domain choice) (:requirements :adl) (:types thing) (:predicates (q) (p ?v - thing) (done))
   (:action set-q :parameters () :effect (q))
   (:action set-p :parameters (?v - thing) :effect (p ?v))
   (:action finish :parameters () :precondition )" +
         precondition + " :effect " + effect + "))";
}

std::string quantified_disjunction_problem(const std::string& goal) {
  std::string objects;
  for (int i = 0; i < 24; ++i) objects += " o" + std::to_string(i);
  return "(define (problem choice1) (:domain choice) (:objects" + objects + " - thing) (:init) (:goal " + goal + "))";
}

constexpr const char* kEveryThingOrQ = "(forall (?v - thing) (or (q) (p ?v)))";

INSTANTIATE_TEST_SUITE_P(
    QuantifiedDisjunctions, HandWrittenTask,
    ::testing::Values(
        HandWritten{
            "InAPrecondition",
            {quantified_disjunction_domain(kEveryThingOrQ, "(done)"), quantified_disjunction_problem("(done)")}},
        HandWritten{"InAnEffectCondition",
                    {quantified_disjunction_domain("()", std::string("(when ") + kEveryThingOrQ + " (done))"),
                     quantified_disjunction_problem("(done)")}},
        HandWritten{"InTheGoal",
                    {quantified_disjunction_domain("()", "(done)"),
                     quantified_disjunction_problem(std::string("(and (done) ") + kEveryThingOrQ + ")")}}),
    case_name);

}  // namespace
}  // namespace korvex::testing
