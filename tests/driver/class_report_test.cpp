// Under -info_search 1 the run says once which class the task is of, and once for each class that it
// only resembles, however often the class is judged on the way.
#include <string>
#include <vector>

#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

// Long names and one parameter for each action: the signature of taxiing, whose strategy the plane's
// moves and the runway that they claim confirm.
const Task kApron = {R"(
  (define (domain apron) (:requirements :strips :typing) (:types plane spot) (:constants gate runway - spot)
    (:predicates (at ?v - plane ?s - spot) (free ?s - spot) (airborne ?v - plane))
    (:action push-the-plane-back-to-the-runway :parameters (?v - plane)
      :precondition (and (at ?v gate) (free runway))
      :effect (and (not (at ?v gate)) (at ?v runway) (not (free runway)) (free gate)))
    (:action take-off-from-the-runway :parameters (?v - plane)
      :precondition (at ?v runway) :effect (and (not (at ?v runway)) (free runway) (airborne ?v)))))",
                     R"(
  (define (problem one) (:domain apron) (:objects jet - plane) (:init (at jet gate) (free runway))
    (:goal (airborne jet))))"};

struct ClassReport {
  const char* name;
  Task task;
  std::vector<std::string> lines;  // the class lines, in order
};

void PrintTo(const ClassReport& row, std::ostream* out) { *out << row.name; }

std::vector<std::string> class_lines(const std::string& out) {
  std::vector<std::string> lines;
  for (size_t at = 0; (at = out.find("The task ", at)) != std::string::npos; ++at) {
    lines.push_back(out.substr(at, out.find('\n', at) - at));
  }
  return lines;
}

class ClassLines : public ::testing::TestWithParam<ClassReport> {};

TEST_P(ClassLines, SayEachVerdictOnce) {
  const Outcome outcome = solve(GetParam().task, {"-info_search", "1"});
  EXPECT_TRUE(IsSolved(outcome));
  EXPECT_EQ(class_lines(outcome.out), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    FirstRoad, ClassLines,
    ::testing::Values(ClassReport{"ConfirmedByBothFiles", kApron, {"The task is of class 0."}},
                      // Taking off deletes the goal, so the problem lacks what the strategy relies on.
                      ClassReport{"RefusedByTheProblem",
                                  with_problem(kApron, "(airborne jet)", "(at jet runway)"),
                                  {"The task only resembles class 0.", "The task is of class -1."}},
                      ClassReport{"RefusedByTheDomain",
                                  with_domain(kApron, "(not (free runway)) (free gate)", "(free gate)"),
                                  {"The task only resembles class 0.", "The task is of class -1."}},
                      ClassReport{"NumericRoad",
                                  with_domain(kApron, "take-off-from-the-runway", "take-off"),
                                  {"The task is of class -1."}}),
    row_name);

}  // namespace
}  // namespace korvex::testing
