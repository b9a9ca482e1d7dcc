// Schedules whose times run far from 0: steps that last a day or 1e9 seconds, and steps that have
// to wait a million seconds. Dependent steps stay the least separation apart however late they start.
#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

// FIRST needs (open), and SECOND and THIRD each what the one before gave.
std::string chain(const std::string& more_actions) {
  return R"(
  (define (domain chain) (:requirements :strips :durative-actions :timed-initial-literals)
   (:predicates (open) (p) (q) (r)) )" +
         more_actions + R"(
   (:durative-action first :parameters () :duration (= ?duration 1) :condition (at start (open)) :effect (at end (p)))
   (:durative-action second :parameters () :duration (= ?duration 1) :condition (at start (p)) :effect (at end (q)))
   (:durative-action third :parameters () :duration (= ?duration 1) :condition (at start (q)) :effect (at end (r)))))";
}

const Task kOpenedByLiteral = {chain(""),
                               "(define (problem chain1) (:domain chain) (:init (at 1000000 (open))) (:goal (r)))"};

const Task kOpenedByWaiting = {
    chain("(:durative-action wait :parameters () :duration (= ?duration 1000000) :condition () :effect (at end "
          "(open)))"),
    "(define (problem chain1) (:domain chain) (:init) (:goal (r)))"};

// The first road lasts as long as it is long.
const Task kLongDrive = {R"(
  (define (domain drive) (:requirements :typing :durative-actions :fluents) (:types place)
   (:predicates (at ?p - place) (road ?a ?b - place)) (:functions (distance ?a ?b - place) (driven))
   (:durative-action drive :parameters (?a ?b - place) :duration (= ?duration (distance ?a ?b))
    :condition (and (at start (at ?a)) (at start (road ?a ?b)))
    :effect (and (at start (not (at ?a))) (at end (at ?b)) (at end (increase (driven) (distance ?a ?b)))))))",
                         "(define (problem drive1) (:domain drive) (:objects a b c - place) (:init (at a) (road a b) "
                         "(road b c) (= (distance a b) 1000000000) (= (distance b c) 7) (= (driven) 0)) "
                         "(:goal (at c)) (:metric minimize (driven)))"};

// Two jobs of a little more than a day, which single precision holds only to a hundredth.
const Task kLongJobs = {R"(
  (define (domain jobs) (:requirements :typing :durative-actions :fluents) (:types job)
   (:predicates (done ?j - job)) (:functions (length ?j - job))
   (:durative-action run :parameters (?j - job) :duration (= ?duration (length ?j))
    :condition () :effect (at end (done ?j)))))",
                        "(define (problem jobs1) (:domain jobs) (:objects a b - job) "
                        "(:init (= (length a) 100000.3) (= (length b) 100000.3)) (:goal (and (done a) (done b))))"};

struct LongSchedule {
  const char* name;
  Task task;
  double makespan;
};

void PrintTo(const LongSchedule& schedule, std::ostream* out) { *out << schedule.name; }

class LongSchedules : public ::testing::TestWithParam<LongSchedule> {};

TEST_P(LongSchedules, KeepTheLeastSeparation) {
  const Outcome outcome = solve(GetParam().task);
  ASSERT_TRUE(IsSolved(outcome));
  // Within what the checker's twelve digits show; gaps that grew with the start would add seconds.
  EXPECT_NEAR(outcome.judged("makespan").value_or(0), GetParam().makespan, 0.006) << *outcome.plan;
}

INSTANTIATE_TEST_SUITE_P(Tasks, LongSchedules,
                         ::testing::Values(LongSchedule{"StartAtALiteral", kOpenedByLiteral, 1000003.003},
                                           LongSchedule{"StartAfterAWait", kOpenedByWaiting, 1000003.004},
                                           LongSchedule{"StepsSideBySide", kLongJobs, 100000.302},
                                           LongSchedule{"StepOfThirtyYears", kLongDrive, 1000000007.002}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvex::testing
