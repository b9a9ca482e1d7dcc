// The main road from end to end, on one small task for each part of the language.
#include <string>

#include "harness/goals_at_start.h"
#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

// A courier on one-way roads: a - b - c both ways, and from c to the dead end d.
constexpr const char* kCourier = R"(
(define (domain courier)
  (:requirements :adl :typing REQUIREMENTS)
  (:types place parcel)
  (:predicates (here ?p - place) (road ?a ?b - place) (lies ?x - parcel ?p - place) (carried ?x - parcel))
  (:action walk :parameters (?a ?b - place)
    :precondition (and (here ?a) (road ?a ?b)) :effect (and (not (here ?a)) (here ?b)))
  (:action take :parameters (?x - parcel ?p - place)
    :precondition (and (here ?p) (lies ?x ?p)) :effect (and (not (lies ?x ?p)) (carried ?x)))
  (:action leave :parameters (?x - parcel ?p - place)
    :precondition (and (here ?p) (carried ?x)) :effect (and (not (carried ?x)) (lies ?x ?p))))
)";

// The ending carries the goal and whatever sections follow it, such as a metric or constraints,
// and the last parenthesis closes the problem. Nothing limits how many parcels are carried at
// once.
Task courier(const std::string& ending, const std::string& requirements = "") {
  return {replaced(kCourier, "REQUIREMENTS", requirements), R"(
(define (problem round) (:domain courier)
  (:objects a b c d - place x1 x2 x3 x4 x5 x6 x7 - parcel)
  (:init (here a) (road a b) (road b a) (road b c) (road c b) (road c d)
         (lies x1 a) (lies x2 a) (lies x3 b) (lies x4 b) (lies x5 c) (lies x6 c) (lies x7 a))
)" + ending + ")"};
}

TEST(GenericModel, SolvesEveryShapeOfGoal) {
  // In the disjunction the first branch is out of reach: the parcel must be left at d by the
  // courier in person, and no road leads back from d to a. The second branch works, by leaving x2
  // at c and walking back to b.
  for (const char* goal : {
           "(lies x1 c)",
           "(lies x1 a)",  // true from the start
           "(and (not (lies x1 a)) (lies x1 b))",
           "(or (and (lies x1 d) (here a)) (and (lies x2 c) (here b)))",
           "(forall (?x - parcel) (lies ?x c))",
           // Whichever end the batches start from, the first leads into the dead end too early.
           "(and (lies x1 d) (lies x2 b) (lies x3 a) (lies x4 c) (lies x5 a) (lies x6 b) (lies x7 d))",
       }) {
    SCOPED_TRACE(goal);
    EXPECT_TRUE(IsSolved(solve(courier(std::string("(:goal ") + goal + ")"))));
  }
}

// Each goal alone is met fastest by burning the only match; both together need the candle.
TEST(GenericModel, GoalsThatDefeatEveryPartitioningAreSolvedTogether) {
  // Striking the match for one stove leaves nothing to light the other. The way through is trim,
  // kindle and then pass-on for both stoves. Trim has to come before kindle, since it needs the
  // match that kindle uses up.
  const Task task = {R"(
(define (domain cabin) (:requirements :adl)
  (:types stove)
  (:predicates (match) (wick) (candle) (lit ?s - stove))
  (:action strike :parameters (?s - stove) :precondition (match) :effect (and (lit ?s) (not (match))))
  (:action trim :parameters () :precondition (match) :effect (wick))
  (:action kindle :parameters () :precondition (and (match) (wick)) :effect (and (candle) (not (match))))
  (:action pass-on :parameters (?s - stove) :precondition (candle) :effect (lit ?s)))
)",
                     R"(
(define (problem cold) (:domain cabin) (:objects s1 s2 - stove) (:init (match))
  (:goal (and (lit s1) (lit s2))))
)"};
  EXPECT_TRUE(IsSolved(solve(task)));
}

TEST(GenericModel, UnsolvableTaskEndsWithoutPlan) {
  // Either half can be reached alone, but leaving x1 at d strands the courier there, away from a.
  EXPECT_TRUE(EndsWithoutPlan(solve(courier("(:goal (and (lies x1 d) (here a)))")), 0, "No plan found."));
  // A parcel lies in one place at a time, so the two hard goals exclude each other. The preference
  // could be met, yet it must not rescue the goal, and the message must name the goal as false and
  // not report a search that found nothing.
  const Task two_places = courier("(:goal (and (lies x1 b) (lies x1 c) (preference p (here b))))", ":preferences");
  EXPECT_TRUE(EndsWithoutPlan(solve(two_places), 0, "Goal can be simplified to FALSE"));
}

TEST(GenericModel, PreferencesGetTheTargetsThatCostLeast) {
  // The hard goal keeps x1 at b, so clash is violated whatever happens and costs 10. Parcel x2 can
  // serve near or far but not both: b gives 10 + 5 = 15, and c gives 10 + 2 = 12.
  const Outcome outcome = solve(courier(R"(
    (:goal (and (lies x1 b) (preference near (lies x2 b)) (preference far (lies x2 c)) (preference clash (lies x1 c))))
    (:metric minimize (+ (* 2 (is-violated near)) (+ (* 5 (is-violated far)) (* 10 (is-violated clash))))))",
                                        ":preferences"));
  EXPECT_TRUE(IsSolved(outcome));
  EXPECT_EQ(outcome.header("MetricValue"), 12);
}

TEST(GenericModel, HardConstraintsAreKeptOrThereIsNoPlan) {
  // All three constraints go with the same goal, x1 at c, so the constraint alone decides the
  // outcome.
  const auto constrained = [](const std::string& constraint) {
    return solve(courier("(:goal (lies x1 c)) (:constraints " + constraint + ")", ":constraints"));
  };
  // The way to c does not touch d, so this constraint costs no detour.
  EXPECT_TRUE(IsSolved(constrained("(always (not (here d)))")));
  // Delivering to c is not enough here, as the courier has to walk back to a afterwards.
  EXPECT_TRUE(IsSolved(constrained("(at end (here a))")));
  // The one road out of a leads to b, so c cannot be reached without breaking the constraint.
  EXPECT_TRUE(EndsWithoutPlan(constrained("(always (not (here b)))"), 0, "No plan found."));
}

TEST(GenericModel, ConditionalEffectsKeepTheirActionsNames) {
  // One power lights every lamp wired by then, so l1 and l3 have to be wired and l2 left alone.
  // Seal must start after a lamp is lit and after both goal lamps are taken care of, because once
  // sealed holds no wiring or power can begin. However the conditional effect is handled inside,
  // the plan has to name the action as power, without parameters.
  EXPECT_TRUE(IsSolved(solve({R"(
(define (domain lamps) (:requirements :adl :durative-actions)
  (:types lamp)
  (:predicates (on ?l - lamp) (wired ?l - lamp) (sealed))
  (:durative-action wire :parameters (?l - lamp) :duration (= ?duration 3)
    :condition (over all (not (sealed))) :effect (at end (wired ?l)))
  (:durative-action power :parameters () :duration (= ?duration 1)
    :condition (at start (not (sealed))) :effect (at end (forall (?l - lamp) (when (wired ?l) (on ?l)))))
  (:durative-action seal :parameters () :duration (= ?duration 2)
    :condition (at start (exists (?l - lamp) (on ?l))) :effect (at start (sealed))))
)",
                              R"(
(define (problem three) (:domain lamps) (:objects l1 l2 l3 - lamp) (:init)
  (:goal (and (on l1) (not (on l2)) (on l3) (sealed))))
)"})));
}

TEST(GenericModel, NumericGoalsAndMetric) {
  // The small tank holds 2 and a fill adds 3, so its water has to be poured over from the big one.
  // Two fills would leave 6 - 2 = 4 in the big tank, which is not above 5. Three fills leave 9 - 2
  // = 7, within its size of 10.
  const Outcome outcome = solve({R"(
(define (domain tanks) (:requirements :typing :fluents)
  (:types tank)
  (:functions (level ?t - tank) (size ?t - tank) (effort))
  (:action fill :parameters (?t - tank) :precondition (<= (+ (level ?t) 3) (size ?t))
    :effect (and (increase (level ?t) 3) (increase (effort) 2)))
  (:action pour :parameters (?a ?b - tank) :precondition (and (>= (level ?a) 1) (< (level ?b) (size ?b)))
    :effect (and (decrease (level ?a) 1) (increase (level ?b) 1) (increase (effort) 0.5))))
)",
                                 R"(
(define (problem two) (:domain tanks) (:objects big small - tank)
  (:init (= (level big) 0) (= (level small) 0) (= (size big) 10) (= (size small) 2) (= (effort) 0))
  (:goal (and (= (level small) 2) (> (level big) 5)))
  (:metric minimize (+ (effort) (* 2 (total-time)))))
)"});
  EXPECT_TRUE(IsSolved(outcome));
  // Asks for a reported value without pinning it, since the metric counts total time as well as
  // effort.
  EXPECT_TRUE(outcome.header("MetricValue"));
}

TEST(GenericModel, DerivedPredicatesFollowTheSteps) {
  // No action adds wet, so it has to be derived again after the steps that open pipes. From n1 the
  // water reaches n4 when all three pipes are open, which makes three unblocks and one wash of n3,
  // the wash coming after the first two pipes are open.
  EXPECT_TRUE(IsSolved(solve({R"(
(define (domain mains) (:requirements :adl :derived-predicates)
  (:types node)
  (:predicates (source ?n - node) (pipe ?a ?b - node) (open ?a ?b - node) (wet ?n - node) (washed ?n - node))
  (:derived (wet ?n - node) (or (source ?n) (exists (?m - node) (and (wet ?m) (open ?m ?n)))))
  (:action unblock :parameters (?a ?b - node) :precondition (pipe ?a ?b) :effect (open ?a ?b))
  (:action wash :parameters (?n - node) :precondition (wet ?n) :effect (washed ?n)))
)",
                              R"(
(define (problem line) (:domain mains) (:objects n1 n2 n3 n4 - node)
  (:init (source n1) (pipe n1 n2) (pipe n2 n3) (pipe n3 n4))
  (:goal (and (washed n3) (wet n4))))
)"})));
}

// Wraps bare sections into a full task. The domain text brings its own predicates and actions, and
// the problem text its own objects, start and goal. Extra requirements are added to :adl.
Task tiny_task(const std::string& requirements, const std::string& domain, const std::string& problem) {
  return {"(define (domain tiny) (:requirements :adl " + requirements + ") " + domain + ")",
          "(define (problem one) (:domain tiny) " + problem + ")"};
}

TEST(GenericModel, NegatedDerivedFactsAreDecidedStratumByStratum) {
  // The rules stand in reverse order of need: hidden rests on the absence of bare, and bare on the
  // absence of covered. Covered must therefore be settled first, then bare, then hidden, or a
  // negation would be read too early.
  const std::string domain = R"(
    (:predicates (on ?a ?b) (covered ?a) (bare ?a) (hidden ?a) (painted ?a))
    (:derived (hidden ?a) (not (bare ?a)))
    (:derived (bare ?a) (not (covered ?a)))
    (:derived (covered ?a) (exists (?b) (on ?b ?a)))
    (:action lift :parameters (?a ?b) :precondition (and (on ?a ?b) (bare ?a)) :effect (not (on ?a ?b)))
    (:action paint :parameters (?a) :precondition (not (hidden ?a)) :effect (painted ?a)))";
  const auto pile = [](const std::string& rules, const std::string& goal) {
    return solve(
        tiny_task(":derived-predicates", rules, "(:objects a b c) (:init (on a b) (on b c)) (:goal " + goal + ")"));
  };
  // With a on b on c, painting c takes two lifts first, a off b and then b off c, since a lift
  // needs a bare top. The third goal must stop after the first lift: b is then bare, while c is
  // still covered and so hidden.
  for (const char* goal : {"(painted c)", "(not (covered c))", "(and (painted b) (hidden c))"}) {
    EXPECT_TRUE(IsSolved(pile(domain, goal))) << goal;
  }
  // Now bare needs hidden to be false and hidden needs bare to be false. No order of strata
  // settles either one first, so the rules have to be rejected with a message.
  const std::string circular = replaced(domain, "(not (covered ?a))", "(not (or (covered ?a) (hidden ?a)))");
  EXPECT_TRUE(EndsWithoutPlan(pile(circular, "(painted c)"), 1, "rules that negate themselves"));
}

TEST(GenericModel, AnIncreaseTakesPlaceOnceForEachBinding) {
  // One count is meant to bring x from 0 to exactly 3. In the first two effects several disjuncts
  // or objects satisfy one condition, and adding for each would give 6 or 9. In the last two the
  // forall has three bindings worth 1 each. The last condition does not mention ?o, yet it still
  // counts three times, and its two true disjuncts must not double that.
  for (const char* effect : {
           "(when (or (p a) (p b)) (increase (x) 3))",
           "(when (exists (?o) (p ?o)) (increase (x) 3))",
           "(forall (?o) (when (or (p ?o) (p a)) (increase (x) 1)))",
           "(forall (?o) (when (and (p c) (or (p a) (p b))) (increase (x) 1)))",
       }) {
    const std::string domain = std::string(R"(
      (:constants a b c) (:predicates (p ?o)) (:functions (x))
      (:action spoil :parameters (?o) :effect (not (p ?o)))
      (:action count :parameters () :effect )") +
                               effect + ")";
    EXPECT_TRUE(IsSolved(solve(tiny_task(":fluents", domain, "(:init (p a) (p b) (p c) (= (x) 0)) (:goal (= (x) 3))"))))
        << effect;
  }
}

TEST(GenericModel, PreferencesCostNoPlanThatTheHardGoalsAllow) {
  // The first case has the courier drop x1 at b and walk off, giving up p. In the second, r stands
  // at a and at c from the start, so both hard goals can hold together although places look
  // exclusive. In the third, the single unit of fuel belongs to r1. In the last, work cannot take
  // place before time 7, when open appears.
  const struct {
    const char* what;
    Task task;
  } cases[] = {
      {"a target that a negative goal forbids",
       courier("(:goal (and (not (here b)) (lies x1 b) (preference p (here b)))) (:metric minimize (is-violated p))",
               ":preferences")},
      {"two goals in a group that only looks exclusive",
       tiny_task(":preferences", R"((:predicates (on ?r ?p) (path ?a ?b))
         (:action go :parameters (?r ?a ?b) :precondition (and (on ?r ?a) (path ?a ?b))
           :effect (and (not (on ?r ?a)) (on ?r ?b))))",
                 R"((:objects r a b c d) (:init (on r a) (on r c) (path a b) (path c d))
         (:goal (and (on r b) (on r d) (preference p (on r b)))))")},
      {"a target that the fuel left after the hard goal cannot reach",
       tiny_task(":fluents :preferences", R"((:predicates (on ?r ?p) (path ?a ?b)) (:functions (fuel))
         (:action go :parameters (?r ?a ?b) :precondition (and (on ?r ?a) (path ?a ?b) (>= (fuel) 1))
           :effect (and (not (on ?r ?a)) (on ?r ?b) (decrease (fuel) 1))))",
                 R"((:objects r1 r2 a b) (:init (on r1 a) (on r2 a) (path a b) (= (fuel) 1))
         (:goal (and (on r1 b) (preference p (on r2 b)))))")},
      {"instantaneous steps that wait for a timed literal",
       tiny_task(":preferences :constraints :timed-initial-literals",
                 "(:predicates (open) (done)) (:action work :parameters () :precondition (open) :effect (done))",
                 "(:init (at 7 (open))) (:goal (done)) (:constraints (preference p (sometime (done))))")},
  };
  for (const auto& [what, task] : cases) EXPECT_TRUE(IsSolved(solve(task))) << what;
}

TEST(GenericModel, AWindowThatOnlyAnEffectAsksForStopsNoStep) {
  const std::string domain = R"(
    (:predicates (watched) (open) (ready) (done) (praised))
    (:durative-action prepare :parameters () :duration (= ?duration 5) :condition () :effect (at end (ready)))
    (:durative-action work :parameters () :duration (= ?duration 1) :condition (at start (and (ready) (open)))
      :effect (and (at end (done)) (at start (when (watched) (praised))))))";
  // Work cannot start before ready arrives at 5. In the first variant watched has ended by then,
  // which costs praised and nothing else. In the second, waiting for watched at 9 would be fatal,
  // because open ends at the same moment; work has to start between 5 and 9.
  for (const std::string literals : {"(watched) (at 2 (not (watched)))", "(at 9 (watched)) (at 9 (not (open)))"}) {
    const std::string problem = "(:init (open) " + literals + ") (:goal (done))";
    EXPECT_TRUE(IsSolved(solve(tiny_task(":durative-actions :timed-initial-literals", domain, problem)))) << literals;
  }
}

// Both vans take part in every action and there are more goals than vans, so each gets a batch.
// Only the first can reach the island, whichever batch its parcel falls into.
TEST(GenericModel, BottleneckBatchesAreRepairedWhenOneObjectCannotDoItsShare) {
  // No action changes may, so a van that lacks a town at the start can never drive there. Serving
  // needs just a parked van, whichever it is, so goals of one batch can be taken over by the other
  // van.
  const char* domain = R"(
(define (domain vans) (:requirements :typing)
  (:types van town)
  (:predicates (parked ?v - van ?t - town) (may ?v - van ?t - town) (served ?t - town))
  (:action go :parameters (?v - van ?a ?b - town)
    :precondition (and (parked ?v ?a) (may ?v ?b)) :effect (and (not (parked ?v ?a)) (parked ?v ?b)))
  (:action serve :parameters (?v - van ?t - town) :precondition (parked ?v ?t) :effect (served ?t)))
)";
  const std::string problem = R"(
(define (problem four) (:domain vans) (:objects v1 v2 - van t1 t2 t3 island - town)
  (:init (parked v1 t1) (parked v2 t1) (may v1 island)
         (may v1 t1) (may v1 t2) (may v1 t3) (may v2 t1) (may v2 t2) (may v2 t3))
  (:goal (and GOALS)))
)";
  // The island goal stands first in one list and last in the other. The goal (parked v2 t3) takes
  // the opposite end, and v2 alone can meet it, so neither van can do all the work.
  for (const char* goals : {"(served island) (served t2) (served t3) (parked v2 t3)",
                            "(parked v2 t3) (served t2) (served t3) (served island)"}) {
    EXPECT_TRUE(IsSolved(solve({domain, replaced(problem, "GOALS", goals)})));
  }
}

// Fifteen pigeons do not fit into fourteen holes, which no relaxed plan can tell.
TEST(GenericModel, CpuLimitEndsTheRunWithoutAPartialPlan) {
  std::string objects;
  std::string facts;
  for (int i = 0; i < 15; ++i) {
    const std::string number = std::to_string(i);
    // Object 0 is a pigeon without a hole, which gives pigeons p0 to p14 and holes h1 to h14.
    objects += " p" + number + " - pigeon" + (i > 0 ? " h" + number + " - hole" : "");
    facts += " (out p" + number + ")" + (i > 0 ? " (empty h" + number + ")" : "");
  }
  // Quit undoes enter, so pigeons can be moved between holes again and again, and each arrangement
  // leaves one of them outside.
  const Task task = {R"(
(define (domain loft) (:requirements :adl)
  (:types pigeon hole)
  (:predicates (out ?p - pigeon) (housed ?p - pigeon) (empty ?h - hole) (in ?p - pigeon ?h - hole))
  (:action enter :parameters (?p - pigeon ?h - hole) :precondition (and (out ?p) (empty ?h))
    :effect (and (not (out ?p)) (not (empty ?h)) (housed ?p) (in ?p ?h)))
  (:action quit :parameters (?p - pigeon ?h - hole) :precondition (in ?p ?h)
    :effect (and (out ?p) (empty ?h) (not (housed ?p)) (not (in ?p ?h)))))
)",
                     "(define (problem full) (:domain loft) (:objects" + objects + ") (:init" + facts +
                         ") (:goal (forall (?p - pigeon) (housed ?p))))"};
  // The message must blame the time limit, as a run that was cut short has not shown that there is
  // no plan.
  EXPECT_TRUE(EndsWithoutPlan(solve(task, {"-cputime", "0.05"}), 0, "Max cpu time exceeded"));
}

TEST(GenericModel, SolvesAGoalThatHoldsFromTheStartByTheEmptyPlan) {
  // Unlike the goal true from the start in the first test, this one checks for the empty plan
  // itself.
  expect_empty_plan_for_goals_at_start(DomainClass::General, courier("(:goal (lies x1 c))"));
}

}  // namespace
}  // namespace korvex::testing
