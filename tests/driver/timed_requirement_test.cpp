// The timed search is chosen by the literals that a problem states, not by the requirement that
// its domain declares: a task that only declares :timed-initial-literals costs what it costs
// without the word, and one that states a literal is still planned around it.
#include <algorithm>
#include <string>

#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

constexpr int kAgents = 4;
constexpr int kPlaces = 6;
constexpr int kManyJobs = 512;  // enough that the timed search took seconds where the plain one takes milliseconds
constexpr int kFewJobs = 64;
constexpr double kWorkDuration = 10;
constexpr int kOpeningTime = 20;   // when the last place opens, in the rows that state that literal
constexpr int kClosingTime = 400;  // when the first place closes, long after every job could be done

enum class Actions { Durative, Instant };
enum class Literal { None, OpensLastPlace, ClosesFirstPlaceLate };

struct Shape {
  Actions actions = Actions::Durative;
  bool declares_literals = true;
  Literal literal = Literal::None;
  int jobs = kFewJobs;
};

std::string works_domain(const Shape& shape) {
  const bool durative = shape.actions == Actions::Durative;
  std::string text = "(define (domain works) (:requirements :typing";
  if (durative) text += " :durative-actions";
  if (shape.declares_literals) text += " :timed-initial-literals";
  text += R"()
  (:types agent place job)
  (:predicates (at ?a - agent ?p - place) (road ?x ?y - place) (open ?p - place) (job-at ?j - job ?p - place)
               (done ?j - job)))";
  if (durative) {
    return text + R"(
  (:durative-action move :parameters (?a - agent ?x ?y - place) :duration (= ?duration 5)
   :condition (and (at start (at ?a ?x)) (over all (road ?x ?y)))
   :effect (and (at start (not (at ?a ?x))) (at end (at ?a ?y))))
  (:durative-action work :parameters (?a - agent ?j - job ?p - place) :duration (= ?duration 10)
   :condition (and (over all (at ?a ?p)) (over all (open ?p)) (at start (job-at ?j ?p)))
   :effect (at end (done ?j)))))";
  }
  return text + R"(
  (:action move :parameters (?a - agent ?x ?y - place) :precondition (and (at ?a ?x) (road ?x ?y))
   :effect (and (not (at ?a ?x)) (at ?a ?y)))
  (:action work :parameters (?a - agent ?j - job ?p - place) :precondition (and (at ?a ?p) (open ?p) (job-at ?j ?p))
   :effect (done ?j))))";
}

std::string place(int number) { return "p" + std::to_string(number); }

// Agents start spread over the places, every place is joined to every other, and the jobs are
// dealt out over the places in turn.
std::string works_problem(const Shape& shape) {
  std::string objects, init, goal;
  for (int agent = 0; agent < kAgents; ++agent) {
    objects += " a" + std::to_string(agent);
    init += " (at a" + std::to_string(agent) + " " + place(agent % kPlaces) + ")";
  }
  objects += " - agent";
  const int last = kPlaces - 1;
  for (int from = 0; from < kPlaces; ++from) {
    objects += " " + place(from);
    if (from != last || shape.literal != Literal::OpensLastPlace) init += " (open " + place(from) + ")";
    for (int to = 0; to < kPlaces; ++to) {
      if (to != from) init += " (road " + place(from) + " " + place(to) + ")";
    }
  }
  objects += " - place";
  for (int job = 0; job < shape.jobs; ++job) {
    const std::string name = "j" + std::to_string(job);
    objects += " " + name;
    init += " (job-at " + name + " " + place(job % kPlaces) + ")";
    goal += " (done " + name + ")";
  }
  objects += " - job";
  if (shape.literal == Literal::OpensLastPlace)
    init += " (at " + std::to_string(kOpeningTime) + " (open " + place(last) + "))";
  if (shape.literal == Literal::ClosesFirstPlaceLate)
    init += " (at " + std::to_string(kClosingTime) + " (not (open " + place(0) + ")))";
  return "(define (problem works-1) (:domain works) (:objects" + objects + ")\n (:init" + init + ")\n (:goal (and" +
         goal + ")))";
}

Task works_task(const Shape& shape) { return {works_domain(shape), works_problem(shape)}; }

struct TimedRow {
  const char* name;
  Shape shape;
};

void PrintTo(const TimedRow& row, std::ostream* out) { *out << row.name; }

class WorksTask : public ::testing::TestWithParam<TimedRow> {};

// A plan that ignores the literal works at the last place before it opens, which the checker
// refuses; so a valid plan whose last job there ends after the opening shows the timed search.
TEST_P(WorksTask, IsSolvedAroundItsLiterals) {
  const Shape& shape = GetParam().shape;
  const Outcome outcome = solve(works_task(shape));
  ASSERT_TRUE(IsSolved(outcome));
  if (shape.literal == Literal::OpensLastPlace) {
    const double last_job_ends = kOpeningTime + (shape.actions == Actions::Durative ? kWorkDuration : 0);
    EXPECT_GE(outcome.judged("makespan").value_or(0), last_job_ends);
  }
}

INSTANTIATE_TEST_SUITE_P(
    WithAndWithoutTheWord, WorksTask,
    ::testing::Values(
        TimedRow{"DurativeWithoutTheWord", {.declares_literals = false, .jobs = kManyJobs}},
        TimedRow{"DurativeWithTheWordAlone", {.jobs = kManyJobs}},
        TimedRow{"DurativeWithAnOpeningLiteral", {.literal = Literal::OpensLastPlace}},
        TimedRow{"DurativeWithALateClosingLiteral", {.literal = Literal::ClosesFirstPlaceLate}},
        TimedRow{"DurativeWithALiteralButNoWord", {.declares_literals = false, .literal = Literal::OpensLastPlace}},
        TimedRow{"InstantWithoutTheWord", {.actions = Actions::Instant, .declares_literals = false, .jobs = kManyJobs}},
        TimedRow{"InstantWithTheWordAlone", {.actions = Actions::Instant, .jobs = kManyJobs}},
        TimedRow{"InstantWithAnOpeningLiteral", {.actions = Actions::Instant, .literal = Literal::OpensLastPlace}}),
    row_name);

struct LeastSeconds {
  double first = 1e9;
  double second = 1e9;
};

// The least CPU time of a few runs of each task, taken in turns so that both see the same load.
LeastSeconds least_seconds_in_turns(const Workspace& first, const Workspace& second) {
  constexpr int kRuns = 3;
  LeastSeconds least;
  for (int run = 0; run < kRuns; ++run) {
    least.first = std::min(least.first, first.solve().cpu_seconds);
    least.second = std::min(least.second, second.solve().cpu_seconds);
  }
  return least;
}

TEST(TimedRequirement, AloneCostsWhatTheTaskCostsWithoutIt) {
  constexpr double kMostRatio = 1.5;
  for (const Actions actions : {Actions::Durative, Actions::Instant}) {
    SCOPED_TRACE(actions == Actions::Durative ? "durative" : "instant");
    const Workspace declared(works_task({.actions = actions, .jobs = kManyJobs}));
    const Workspace plain(works_task({.actions = actions, .declares_literals = false, .jobs = kManyJobs}));
    const LeastSeconds seconds = least_seconds_in_turns(declared, plain);
    EXPECT_LE(seconds.first, kMostRatio * seconds.second) << seconds.first << " s against " << seconds.second << " s";
  }
}

}  // namespace
}  // namespace korvex::testing
