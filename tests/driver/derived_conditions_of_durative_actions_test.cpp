// A durative action whose condition after its start is a derived fact that its own start brings
// about, through one rule or several. Grounding must not call such a task unsolvable, and the
// search, which takes the action as one step, must find the plan. Where nothing can give the fact,
// the proof stays. Each row's plan, written here, is judged by the independent checker.
#include <string>

#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

enum class Expected { Planned, ProvenUnsolvable, NoPlan };

struct Row {
  const char* name;
  Task task;
  Expected expected;
  std::string witness = "";  // a plan that the checker accepts, where one exists
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// A gives Q at its end and needs CONDITION; START is what its start does.
Task task(const std::string& rules, const std::string& condition, const std::string& start,
          const std::string& init = "", const std::string& goal = "(q o1)", const std::string& others = "") {
  return {
      "(define (domain lamp) (:requirements :typing :durative-actions :derived-predicates :negative-preconditions)"
      " (:types obj) (:predicates (p ?x - obj) (q ?x - obj) (r ?x - obj) (s) (d ?x - obj) (e ?x - obj)) " +
          rules + " (:durative-action a :parameters (?x - obj) :duration (= ?duration 1) :condition " + condition +
          " :effect (and " + start + " (at end (q ?x)))) " + others + ")",
      "(define (problem lamp1) (:domain lamp) (:objects o1 o2 - obj) (:init " + init + ") (:goal " + goal + "))"};
}

const std::string kOneRule = "(:derived (d ?x) (p ?x))";
const std::string kOr = "(:derived (d ?x) (or (p ?x) (r ?x)))";
const std::string kChain = "(:derived (d ?x) (e ?x)) (:derived (e ?x) (p ?x))";
const std::string kNegation = "(:derived (d ?x) (not (p ?x)))";
const std::string kBoth = "(:derived (d ?x) (and (p ?x) (r ?x)))";
const std::string kGivesP = "(at start (p ?x))";
const std::string kGivesR = "(:action give :parameters (?x - obj) :precondition () :effect (r ?x))";
const std::string kGivesRLater =
    "(:durative-action give :parameters (?x - obj) :duration (= ?duration 2) :condition () :effect (at end (r ?x)))";
const std::string kGivesPFirst = "(:action give :parameters (?x - obj) :precondition () :effect (p ?x))";
const std::string kOneStep = "0.000: (a o1) [1]\n";

// As it was filed: no types, no parameter.
const Task kAsFiled = {R"((define (domain d1) (:requirements :durative-actions :derived-predicates)
  (:predicates (p) (q) (d)) (:derived (d) (p))
  (:durative-action a :parameters () :duration (= ?duration 1)
    :condition (over all (d)) :effect (and (at start (p)) (at end (q))))))",
                       "(define (problem p1) (:domain d1) (:init) (:goal (q)))"};

class DerivedConditionOfADurativeAction : public ::testing::TestWithParam<Row> {};

TEST_P(DerivedConditionOfADurativeAction, EndsAsItShould) {
  const Row& row = GetParam();
  const Workspace workspace(row.task);
  if (!row.witness.empty()) {
    workspace.write("witness.txt", row.witness);
    ASSERT_THAT(workspace.judge("witness.txt"), ::testing::StartsWith("valid"));
  }
  const Outcome outcome = workspace.solve();
  switch (row.expected) {
    case Expected::Planned: EXPECT_TRUE(IsSolved(outcome)); break;
    case Expected::ProvenUnsolvable: EXPECT_TRUE(EndsWithoutPlan(outcome, 1, "No plan will solve it")); break;
    case Expected::NoPlan: EXPECT_TRUE(EndsWithoutPlan(outcome, 0, "No plan found.")); break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    StartGivesIt, DerivedConditionOfADurativeAction,
    ::testing::Values(Row{"AsFiled", kAsFiled, Expected::Planned, "0.000: (a) [1]\n"},
                      Row{"OverAll", task(kOneRule, "(over all (d ?x))", kGivesP), Expected::Planned, kOneStep},
                      Row{"AtEnd", task(kOneRule, "(at end (d ?x))", kGivesP), Expected::Planned, kOneStep},
                      Row{"OrOverAll", task(kOr, "(over all (d ?x))", kGivesP), Expected::Planned, kOneStep},
                      Row{"OrAtEnd", task(kOr, "(at end (d ?x))", kGivesP), Expected::Planned, kOneStep},
                      Row{"ChainOverAll", task(kChain, "(over all (d ?x))", kGivesP), Expected::Planned, kOneStep},
                      Row{"ChainAtEnd", task(kChain, "(at end (d ?x))", kGivesP), Expected::Planned, kOneStep},
                      Row{"NegationOverAll", task(kNegation, "(over all (d ?x))", "(at start (not (p ?x)))", "(p o1)"),
                          Expected::Planned, kOneStep},
                      Row{"NegationAtEnd", task(kNegation, "(at end (d ?x))", "(at start (not (p ?x)))", "(p o1)"),
                          Expected::Planned, kOneStep},
                      Row{"NegatedDerivedFact",
                          task(kOneRule, "(over all (not (d ?x)))", "(at start (not (p ?x)))", "(p o1)"),
                          Expected::Planned, kOneStep},
                      Row{"TwoSteps", task(kOneRule, "(over all (d ?x))", kGivesP, "", "(and (q o1) (q o2))"),
                          Expected::Planned, "0.000: (a o1) [1]\n2.000: (a o2) [1]\n"},
                      Row{"WithAnotherStepOverAll", task(kBoth, "(over all (d ?x))", kGivesP, "", "(q o1)", kGivesR),
                          Expected::Planned, "0.000: (give o1)\n0.001: (a o1) [1]\n"},
                      Row{"WithAnotherStepAtEnd", task(kBoth, "(at end (d ?x))", kGivesP, "", "(q o1)", kGivesRLater),
                          Expected::Planned, "0.000: (give o1) [2]\n2.001: (a o1) [1]\n"}),
    row_name);

// The fact comes from elsewhere, or is plain; or nothing can give it, and grounding proves so.
INSTANTIATE_TEST_SUITE_P(
    Controls, DerivedConditionOfADurativeAction,
    ::testing::Values(
        Row{"StartStateGivesIt", task(kOneRule, "(over all (d ?x))", "(at start (s))", "(p o1)"), Expected::Planned,
            kOneStep},
        Row{"AnotherStepGivesIt", task(kOneRule, "(over all (d ?x))", "(at start (s))", "", "(q o1)", kGivesPFirst),
            Expected::Planned, "0.000: (give o1)\n0.001: (a o1) [1]\n"},
        Row{"PlainFact", task(kOneRule, "(over all (p ?x))", kGivesP), Expected::Planned, kOneStep},
        Row{"StartGivesNothingOverAll", task(kOneRule, "(over all (d ?x))", "(at start (s))"),
            Expected::ProvenUnsolvable},
        Row{"StartGivesNothingAtEnd", task(kOneRule, "(at end (d ?x))", "(at start (s))"), Expected::ProvenUnsolvable},
        Row{"StartGivesHalfOfTheRule", task(kBoth, "(over all (d ?x))", kGivesP), Expected::ProvenUnsolvable},
        Row{"NeededAtStart", task(kOneRule, "(at start (d ?x))", kGivesP), Expected::ProvenUnsolvable},
        // Right after the start, which takes away what the rule reads, no rule derives the fact.
        Row{"StartTakesItAway", task(kNegation, "(over all (d ?x))", kGivesP), Expected::ProvenUnsolvable},
        // The start takes away one way to the fact and leaves, or gives, another.
        Row{"StartLeavesAnotherWay",
            task(kOr, "(over all (d ?x))", "(at start (not (p ?x)))", "(p o1)", "(q o1)", kGivesR), Expected::Planned,
            "0.000: (give o1)\n0.001: (a o1) [1]\n"},
        Row{"StartGivesAnotherWay",
            task(kOr, "(over all (d ?x))", "(at start (not (p ?x))) (at start (r ?x))", "(p o1)"), Expected::Planned,
            kOneStep},
        // At end, another step might give it back; none can, but only the search finds that.
        Row{"StartTakesItAwayAtEnd", task(kNegation, "(at end (d ?x))", kGivesP), Expected::NoPlan}),
    row_name);

}  // namespace
}  // namespace korvex::testing
