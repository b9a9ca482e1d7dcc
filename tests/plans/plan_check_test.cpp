// The plan check against the independent checker, on hand-written and on random plans.
#include "plans/plan_check.h"

#include <random>

#include "harness/run_korvex.h"
#include "harness/written_plans.h"
#include "pddl/parser/parser.h"
#include "pddl/stated/stated_task.h"

namespace korvex::testing {
namespace {

class PlanCheck : public ::testing::TestWithParam<Dialect> {
 protected:
  // The domain is parsed before the problem, and the task is kept only after both. check_plan
  // takes no task, so it judges by the one kept here, while the independent checker reads the two
  // files in the workspace.
  void load(const Task& task) {
    workspace_.write("domain.pddl", task.domain);
    workspace_.write("problem.pddl", task.problem);
    load_ops_file(workspace_.path("domain.pddl"), GetParam());
    load_fct_file(workspace_.path("problem.pddl"), GetParam());
    keep_stated_task();
  }

  // Our verdict, which must be the checker's in validity, makespan and metric.
  Verdict agreed(const WrittenPlan& plan) {
    workspace_.write("plan.txt", text_of(plan));
    // Only the verdict is filled in, so that judged() can pick the figures out of the checker's
    // text.
    Outcome theirs;
    theirs.verdict = workspace_.judge("plan.txt");
    const Verdict ours = check_plan(plan);
    SCOPED_TRACE(text_of(plan) + "ours: " + ours.fault + "\ntheirs: " + theirs.verdict);
    EXPECT_THAT(theirs.verdict, ::testing::StartsWith(ours.valid() ? "valid" : "invalid"));
    if (ours.valid()) {
      // A makespan missing from the checker's text becomes -1, which is out of reach of a real one
      // and fails the comparison.
      EXPECT_NEAR(ours.makespan, theirs.judged("makespan").value_or(-1), 1e-4);
      // Where the problem states no metric, both sides become -1 and agree. A metric on one side
      // only shows up as a difference, unless it lies close to -1 itself.
      EXPECT_NEAR(ours.metric.value_or(-1), theirs.judged("metric").value_or(-1), 1e-3);
    }
    return ours;
  }

  // A plan, and a part of its fault or nothing for a valid one.
  using Cases = std::initializer_list<std::pair<const char*, std::string>>;

  void expect(Cases cases) {
    for (const auto& [plan, fault] : cases) {
      const Verdict verdict = agreed(plan_of(plan));
      // Validity needs its own check: an empty fault is a substring of any text, so the line below
      // would accept an invalid plan where a valid one is expected.
      EXPECT_EQ(verdict.valid(), fault.empty()) << plan << ": " << verdict.fault;
      EXPECT_THAT(verdict.fault, HasSubstr(fault)) << plan;
    }
  }

  // Grows plans step by step, keeping the steps that our check can execute.
  void expect_agreement_on_random_plans(const Words& moves, double time_grain) {
    // The dialect is the seed, so each dialect tries the same plans in every run.
    std::mt19937 random(static_cast<unsigned>(GetParam()));
    for (int round = 0; round < 2; ++round) {
      WrittenPlan plan;
      double time = time_grain;
      for (int attempt = 0; attempt < 10; ++attempt) {
        plan.push_back(plan_of(moves[random() % moves.size()]).front());
        // The clock advances by 0 to 3 grains, so neighbouring steps may share a time. It keeps
        // its new value even if the step is dropped below.
        plan.back().time = time += time_grain * static_cast<double>(random() % 4);
        const Verdict verdict = agreed(plan);
        // An unmet goal does not cost a step its place, since later steps may still reach it. With
        // any other fault the newest step goes, which leaves a plan that was executable before.
        // Both checkers have judged the faulty plan by then, so the invalid ones are compared too.
        if (!verdict.valid() && !verdict.fault.starts_with("the goal")) plan.pop_back();
      }
    }
  }

  Workspace workspace_;
};

INSTANTIATE_TEST_SUITE_P(Dialects, PlanCheck, ::testing::Values(Dialect::First, Dialect::Numeric));

// The charge of 3 pays for exactly one shine until a recharge. Neither (effort c) nor (unset) has
// a value, so reading them is a fault. The cellar is open from 20 to 22 and from 30 to 40, and a
// recharge from charge 3 lasts 7 / 3 = 2.3333, too long for the first window.
const Task kCellar = {R"(
(define (domain cellar) (:requirements :typing :fluents :durative-actions :timed-initial-literals)
  (:types fuse)
  (:predicates (light) (hands) (open) (mended ?f - fuse) (noted))
  (:functions (charge) (effort ?f - fuse) (spent) (unset))
  (:durative-action shine :parameters () :duration (= ?duration 8)
    :condition (and (at start (>= (charge) 3)))
    :effect (and (at start (light)) (at end (not (light))) (at start (decrease (charge) 3))))
  (:durative-action mend :parameters (?f - fuse) :duration (= ?duration (effort ?f))
    :condition (and (at start (hands)) (over all (light)))
    :effect (and (at start (not (hands))) (at end (hands)) (at end (mended ?f)) (at end (increase (spent) ?duration))))
  (:durative-action recharge :parameters () :duration (= ?duration (/ (- 10 (charge)) 3))
    :condition (and (at start (open)) (at end (open)))
    :effect (and (at end (increase (charge) (* ?duration 3)))))
  (:action tip :parameters () :precondition (and) :effect (increase (spent) 1))
  (:action reset :parameters () :precondition (and) :effect (assign (spent) (charge)))
  (:action bump :parameters () :precondition (and) :effect (increase (unset) 1))
  (:action note :parameters () :precondition (or (open) (hands)) :effect (noted))))",
                      R"(
(define (problem evening) (:domain cellar) (:objects a b c - fuse)
  (:init (hands) (= (charge) 3) (= (spent) 0) (= (effort a) 2) (= (effort b) 3)
         (at 20 (open)) (at 22 (not (open))) (at 30 (open)) (at 40 (not (open))))
  (:goal (and (hands)))
  (:metric minimize (+ (total-time) (* 100 (spent))))))"};

// The cases sit on both sides of each limit. Light from 1 to 9 covers a mend from 7 to 9, but not
// one that ends at 9.001. Hands freed at 4 serve a step at 4.001, not yet one at 4.00005.
// Likewise, a literal at 30 does not help a step at 30. A duration may be off by 0.0009, but not
// by 0.002.
TEST_P(PlanCheck, FollowsTheWrittenTimes) {
  load(kCellar);
  // Steps at one moment interfere when one changes what the other reads or assigns, even if the
  // outcome would be the same: (note) at 20 holds through (hands), yet it also reads (open), which
  // changes at 20. Two increases of (spent) get along, but an increase and an assignment do not.
  // The order in which steps are written does not matter.
  expect({{"", ""},
          {"1 shine 8; 1 mend a 2", ""},
          {"7 mend a 2; 1 shine 8", ""},
          {"1 shine 8; 7.001 mend a 2", "invariant"},
          {"1 shine 8; 2 mend a 2; 4.001 mend b 3", ""},
          {"1 shine 8; 2 mend a 2; 4.00005 mend b 3", "condition"},
          {"1 shine 8; 2 mend a 2; 2 mend b 3", "interferes"},
          {"1 shine 8.0009", ""},
          {"1 shine 8.002", "duration"},
          {"1 shine 8; 2 mend c 1", "undefined"},
          {"1 bump", "undefined"},
          {"20.001 recharge 2.3333", "end of (RECHARGE)"},
          {"30 recharge 2.3333", "condition"},
          {"30.001 recharge 2.3333", ""},
          {"1 tip; 1 tip", ""},
          {"1 tip; 1 reset", "interferes"},
          {"1 shine 8; 1 reset", "interferes"},
          {"20 note", "interferes"},
          {"-1 tip", "not a time"},
          {"1 mend 2", "number of arguments"},
          {"1 mend d 2", "type"},
          {"1 dance", "no such action"}});
}

TEST_P(PlanCheck, AgreesOnRandomSchedules) {
  load(kCellar);
  // Whole start times and whole durations make the end of one step often fall on the start of
  // another.
  expect_agreement_on_random_plans({"shine 8", "mend a 2", "mend b 3", "tip", "reset", "note"}, 1);
}

TEST_P(PlanCheck, LaysStepsOutWithTheirOwnDurationsInsideTheWindows) {
  load(kCellar);
  // The steps come without durations, which have to be worked out from the state that each one
  // meets.
  const auto laid_out = one_after_another(plan_of("0 shine; 0 recharge; 0 tip; 0 shine"), {3, 4});
  ASSERT_TRUE(laid_out);
  // After shine the charge is 0, so recharge lasts 10 / 3, rounded up to 3.3334. From 8.002 it
  // cannot end by 22, so it waits for the window at 30. It ends at 33.3344, and the next start, at
  // least 0.001 later, is rounded up to 33.336.
  EXPECT_EQ(*laid_out, plan_of("0.001 shine 8; 30.001 recharge 3.3334; 33.336 tip; 33.337 shine 8"));
  EXPECT_TRUE(agreed(*laid_out).valid());
  // Mending needs light throughout, and the light goes out when shine ends, so no order without
  // overlap can work.
  EXPECT_FALSE(one_after_another(plan_of("shine; mend a"), {3, 4}));
}

// Nodes x and y are wired to each other, so each could keep the other live. Being live must still
// go back to a closed source: once s is open, both are dark.
const Task kGrid = {R"(
(define (domain grid) (:requirements :adl :derived-predicates)
  (:types source sink - node node)
  (:predicates (wire ?a ?b - node) (closed ?a - node) (live ?a - node) (dark ?a - node) (seen ?a - node)
               (probe ?a - node))
  (:derived (live ?a - node)
    (and (closed ?a) (or (exists (?s - source) (= ?s ?a)) (exists (?b - node) (and (wire ?b ?a) (live ?b))))))
  (:derived (dark ?a - node) (and (not (live ?a)) (forall (?b - node) (imply (wire ?a ?b) (not (live ?b))))))
  (:action close :parameters (?a - node) :precondition (not (closed ?a)) :effect (closed ?a))
  (:action open :parameters (?a - (either source sink)) :precondition (closed ?a) :effect (not (closed ?a)))
  (:action touch :parameters (?a - node) :precondition (dark ?a) :effect (and (not (seen ?a)) (seen ?a)))
  (:action survey :parameters () :precondition (and)
    :effect (forall (?a - node) (when (live ?a) (seen ?a))))
  (:action hop :parameters () :vars (?a ?b - node) :precondition (and (probe ?a) (wire ?a ?b))
    :effect (and (not (probe ?a)) (probe ?b) (seen ?b)))))",
                    R"(
(define (problem ring) (:domain grid) (:objects s - source x y - node z - sink)
  (:init (wire s x) (wire x y) (wire y x) (wire y z) (closed s) (closed x) (closed y) (probe y))
  (:goal (seen x))))"};

TEST_P(PlanCheck, DerivesAndQuantifies) {
  load(kGrid);
  // Touching removes and adds (seen ?a) at once, and the goal (seen x) is met because the addition
  // wins. In the case with two steps at 2, touch z never mentions s, but (dark z) rests on (live
  // z), whose rules read (closed s), so opening s interferes. The step hop takes no arguments, as
  // its nodes are :vars.
  expect({{"survey", ""},
          {"touch x", "condition"},
          {"open s; touch x", ""},
          {"open s; survey", "goal"},
          {"open s; close s; touch x", "condition"},
          {"close z; open s; close s; survey; open s; touch y", ""},
          {"1 survey; 2 touch z; 2 open s", "interferes"},
          {"open x", "type"},
          {"hop", ""}});
  expect_agreement_on_random_plans({"open s", "close s", "close z", "open z", "touch x", "touch z", "survey", "hop"},
                                   1);
}

// A quantifier's instances, and a derived atom's rules, come in no order that the text gives. A
// reader may take the instance with the undefined size first, so no plan may rest on another.
const Task kQueues = {R"(
(define (domain queues) (:requirements :typing :fluents :derived-predicates)
  (:types queue)
  (:predicates (ready ?q - queue) (spare) (empty-one) (done))
  (:functions (size ?q - queue))
  (:derived (empty-one) (exists (?q - queue) (and (ready ?q) (= (size ?q) 0))))
  (:derived (empty-one) (spare))
  (:action finish :parameters () :precondition (empty-one) :effect (done))
  (:action go :parameters () :precondition (exists (?q - queue) (and (ready ?q) (= (size ?q) 0))) :effect (done))
  (:action grow :parameters (?q - queue) :precondition (ready ?q) :effect (increase (size ?q) 1))))",
                      R"(
(define (problem two) (:domain queues) (:objects b a - queue)
  (:init (ready a) (ready b) (spare) (= (size b) 0))
  (:goal (done))))"};

TEST_P(PlanCheck, ReadsEveryComparisonWhoseOrderTheTextLeavesOpen) {
  load(kQueues);
  // Queue a is ready but has no size. Both steps are faulted for it, although b has size 0 and
  // (spare) alone already gives (empty-one).
  expect({{"finish", "undefined"}, {"go", "undefined"}});
}

// Each preference has a weight of its own in the metric, so a count that differs from the
// checker's shifts the total. Even the 0.01 for calm is above the tolerance of 1e-3. Lamp c is on
// from the start, and only the last constraint, on d, is a hard one.
const Task kLamps = {R"(
(define (domain lamps) (:requirements :adl :constraints :preferences)
  (:types lamp)
  (:predicates (on ?l - lamp) (next ?a ?b - lamp))
  (:action up :parameters (?l - lamp)
    :precondition (and (not (on ?l)) (forall (?m - lamp) (preference calm (not (on ?m))))) :effect (on ?l))
  (:action down :parameters (?l - lamp) :precondition (on ?l) :effect (not (on ?l)))))",
                     R"(
(define (problem show) (:domain lamps) (:objects a b c d - lamp)
  (:init (on c) (next a b) (next b c))
  (:goal (and (forall (?l - lamp) (preference lit (on ?l)))))
  (:constraints (and
    (forall (?l ?m - lamp) (preference apart (always (imply (next ?l ?m) (not (and (on ?l) (on ?m)))))))
    (preference some (sometime (on b)))
    (preference soon (within 3 (on a)))
    (forall (?l - lamp) (preference once (at-most-once (on ?l))))
    (preference after (sometime-after (on a) (on b)))
    (preference before (sometime-before (on b) (on a)))
    (preference prompt (always-within 2 (on a) (not (on c))))
    (preference during (hold-during 2 4 (on c)))
    (preference later (hold-after 3 (on a)))
    (always (not (on d)))))
  (:metric maximize (- (+ (is-violated lit) (* 5 (is-violated apart)) (* 17 (is-violated some))
    (* 37 (is-violated soon)) (* 79 (is-violated once)) (* 331 (is-violated after)) (* 673 (is-violated before))
    (* 1361 (is-violated prompt)) (* 2729 (is-violated during)) (* 5471 (is-violated later)))
    (* 0.01 (is-violated calm))))))"};

TEST_P(PlanCheck, JudgesTrajectoriesAndCountsViolations) {
  load(kLamps);
  // Lamp d is off again at the end, but the constraint covers the states in between. The timed
  // plans stay valid whatever preferences they violate; their times fall on the limits 3 and 4, or
  // 2.5 after (on a) where prompt allows 2.
  expect({{"", ""}, {"up d; down d", "hard constraint"}, {"3 up a; 4 down c; 5 up b", ""}, {"1 up a; 3.5 down c", ""}});
  // First c is on, then a and c, which makes 1 + 2 = 3 for calm. Both pairs of neighbours end up
  // lit, only d stays dark, and c is never put out after a. Preferences that are kept have no
  // entry.
  const std::map<std::string, long> violations = {{"CALM", 3}, {"APART", 2}, {"LIT", 1}, {"PROMPT", 1}};
  EXPECT_EQ(agreed(plan_of("up a; up b")).violations, violations);
  // Lamp d is left out, since lighting it would break the hard constraint. Half seconds hit the
  // limits of the timed preferences exactly as well as the times between them.
  expect_agreement_on_random_plans({"up a", "up b", "up c", "down a", "down b", "down c"}, 0.5);
}

}  // namespace
}  // namespace korvex::testing
