// Preferences in the conditions of steps. A preference never makes a step unusable: where no plan
// keeps it, the plan breaks it and pays for that in its metric, which the independent checker
// computes too. Where a plan can keep every preference, the written one does.
#include <optional>
#include <string>

#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

struct PreferredStep {
  const char* name;
  Task task;
  std::optional<double> metric = std::nullopt;  // as the checker computes it, where the rule fixes it
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PreferredStep. Without it a failing row would be shown as raw bytes instead of its name.
void PrintTo(const PreferredStep& row, std::ostream* out) { *out << row.name; }

// Holds no state of its own. The four suites below, Instant, Timed, WithAFluentThatGrowsWithoutEnd
// and Durative, all feed their rows to the one test body.
class StepPreference : public ::testing::TestWithParam<PreferredStep> {};

TEST_P(StepPreference, IsSolved) {
  const Outcome outcome = solve(GetParam().task);
  // An assertion that ends the test, so that the metric is not compared for a run without an
  // accepted plan.
  ASSERT_TRUE(IsSolved(outcome));
  // Rows without a number are done once the plan is accepted. For the others the comparison is
  // exact, with no tolerance, so a plan that is valid but costs more than the row says fails too.
  if (GetParam().metric) EXPECT_EQ(outcome.judged("metric"), GetParam().metric) << outcome.verdict;
}

// It rains, and nobody has an umbrella unless `more` gives one: each walk breaks DRY unless it can keep it.
Task umbrella(const std::string& preferences, const std::string& metric, const std::string& more = "") {
  // The preferences land inside the walk's (and ...), `more` after the action, and the metric
  // after the goal, so an empty string in any of the three still leaves a well-formed task. Tasks
  // below replace exact pieces of this text, such as "(coat))", "(raining)" and "(link home
  // meadow)": a change of spacing or order here has to be made in those pieces too.
  return {R"((define (domain umbrella) (:requirements :typing :preferences :negative-preconditions) (:types spot)
  (:predicates (me-at ?s - spot) (link ?a ?b - spot) (raining) (umbrella) (coat))
  (:action walk :parameters (?a ?b - spot)
   :precondition (and (me-at ?a) (link ?a ?b) )" +
              preferences + R"()
   :effect (and (me-at ?b) (not (me-at ?a)))) )" +
              more + ")",
          R"((define (problem umbrella-1) (:domain umbrella) (:objects home meadow - spot)
  (:init (me-at home) (raining) (link home meadow)) (:goal (and (me-at meadow))) )" +
              metric + ")"};
}

// The walk as a step of length 3. Each preference passed here has to name its moment, such as (at
// start ...), as the other conditions do. The problem is the one umbrella builds, which is why
// three_walks fits both kinds of task.
Task durative_umbrella(const std::string& preferences, const std::string& metric, const std::string& more = "") {
  return {R"((define (domain umbrella) (:requirements :typing :durative-actions :preferences :negative-preconditions)
  (:types spot) (:predicates (me-at ?s - spot) (link ?a ?b - spot) (raining) (umbrella) (coat))
  (:durative-action walk :parameters (?a ?b - spot) :duration (= ?duration 3)
   :condition (and (at start (me-at ?a)) (over all (link ?a ?b)) )" +
              preferences + R"()
   :effect (and (at start (not (me-at ?a))) (at end (me-at ?b)))) )" +
              more + ")",
          umbrella("", metric).problem};
}

const std::string kDry = "(:metric minimize (is-violated dry))";
// Each breach counts with its weight: one walk that breaks both costs 2 * 1 + 1 = 3, where keeping
// only DRY would cost 1 and keeping only WARM 2.
const std::string kDryTwiceAndWarm = "(:metric minimize (+ (* 2 (is-violated dry)) (is-violated warm)))";
// Needs nothing and is never undone, so one use before the first walk keeps a preference for the
// umbrella in every walk after it.
const std::string kTakeUmbrella = "(:action take :parameters () :precondition (and) :effect (umbrella))";
// The umbrella is there only when the step ends, so a walk that starts together with it still
// breaks a preference read at the start. The plan has to let this step end first.
const std::string kTakeUmbrellaAWhile =
    "(:durative-action take :parameters () :duration (= ?duration 1) :condition (and) :effect (at end (umbrella)))";

// Three walks in the rain, each of which breaks the preference once.
Task three_walks(const Task& task) {
  // The direct link is replaced, not added to, so the only way leads over a and b and no plan gets
  // by with fewer than three walks. With a preference that cannot be kept, the violation count is
  // therefore 3 and not 1.
  return with_problem(with_problem(task, "home meadow - spot", "home a b meadow - spot"), "(link home meadow)",
                      "(link home a) (link a b) (link b meadow)");
}

// With no types, both parameters range over all objects, and only the link fact restricts the walk
// to home and meadow. Nothing gives the umbrella, so the one walk costs 1.
const Task kUntyped = {R"((define (domain umbrella) (:requirements :strips :preferences)
  (:predicates (me-at ?s) (link ?a ?b) (umbrella))
  (:action walk :parameters (?a ?b) :precondition (and (me-at ?a) (link ?a ?b) (preference dry (umbrella)))
   :effect (and (me-at ?b) (not (me-at ?a))))))",
                       R"((define (problem umbrella-1) (:domain umbrella) (:objects home meadow)
  (:init (me-at home) (link home meadow)) (:goal (me-at meadow)) (:metric minimize (is-violated dry))))"};

// The rain is a fluent that no step lowers.
const Task kRainfall = {R"((define (domain rainfall) (:requirements :typing :fluents :preferences) (:types spot)
  (:predicates (me-at ?s - spot) (link ?a ?b - spot)) (:functions (rain) (walked))
  (:action walk :parameters (?a ?b - spot)
   :precondition (and (me-at ?a) (link ?a ?b) (preference dry (<= (rain) 0)))
   :effect (and (me-at ?b) (not (me-at ?a)) (increase (walked) 1)))))",
                        R"((define (problem rainfall-1) (:domain rainfall) (:objects home meadow - spot)
  (:init (me-at home) (link home meadow) (= (rain) 5) (= (walked) 0)) (:goal (me-at meadow))
  (:metric minimize (+ (walked) (* 10 (is-violated dry))))))"};

// Both branches fail in the plain task: it rains from the start, no walk changes that, and nothing
// gives the umbrella. A step passed as `more` could make either branch true.
const std::string kDryOrUnderUmbrella = "(preference dry (or (not (raining)) (umbrella)))";

// The meadow is wet, and the preference reads the step's own parameter, or every spot.
Task wet_meadow(const std::string& preference) {
  // Only the meadow is wet. A walk from home to the meadow breaks a preference on ?b, since ?b is
  // the meadow, and also one over every spot, although home is dry.
  return with_problem(with_domain(umbrella(preference, kDry), "(coat))", "(coat) (wet ?s - spot))"), "(raining)",
                      "(raining) (wet meadow)");
}

// Shelter is derived, and the rules that derive it need what no step gives.
const Task kShelter = with_domain(
    with_domain(with_domain(umbrella("(preference dry (sheltered))", kDry), "(coat))", "(coat) (sheltered))"),
                ":negative-preconditions", ":negative-preconditions :derived-predicates"),
    "(not (me-at ?a))))", "(not (me-at ?a)))) (:derived (sheltered) (and (umbrella) (not (raining))))");

// The hard constraint forbids the very fact that DRY asks for, so a plan has to break DRY to be
// valid. The constraint is put in front of "(:metric", which is why a task changed in this way
// needs a metric to begin with.
const Task kNeverAnUmbrella =
    with_problem(with_domain(umbrella("(preference dry (umbrella))", kDry), ":negative-preconditions",
                             ":negative-preconditions :constraints"),
                 "(:metric", "(:constraints (always (not (umbrella)))) (:metric");

// The umbrella is to be had, but only after a permit that nobody gives: the plan that keeps DRY
// breaks the hard constraint, and the one that breaks DRY keeps it.
const Task kUmbrellaWithoutAPermit =
    with_problem(with_domain(with_domain(umbrella("(preference dry (umbrella))", kDry, kTakeUmbrella),
                                         ":negative-preconditions", ":negative-preconditions :constraints"),
                             "(coat))", "(coat) (permit))"),
                 "(:metric", "(:constraints (sometime-before (umbrella) (permit))) (:metric");

// The same missing fact is asked for twice, by the walk and by the goal. The walk breaks DRY once
// and the final state breaks THERE once, so the metric is 1 + 1 = 2.
const Task kAlsoAtTheEnd = with_problem(
    umbrella("(preference dry (umbrella))", "(:metric minimize (+ (is-violated dry) (is-violated there)))"),
    "(and (me-at meadow))", "(and (me-at meadow) (preference there (umbrella)))");

// Where a number is not simply the count of walks, it follows from the metric. OnAFluent pays 1
// for the walk and 10 for the breach, 11 in all. TwoOfOneName counts both preferences under the
// one name, hence 2. OneOfTwoKeptWhereItCanBe takes the umbrella and pays only for the coat that
// nobody gives, 20 * 0 + 2 * 1 = 2; without the umbrella it would be 22.
INSTANTIATE_TEST_SUITE_P(
    Instant, StepPreference,
    ::testing::Values(
        PreferredStep{"Disjunctive", umbrella(kDryOrUnderUmbrella, kDry), 1},
        PreferredStep{"DisjunctiveWithoutMetric", umbrella(kDryOrUnderUmbrella, "")},
        PreferredStep{"Plain", umbrella("(preference dry (umbrella))", kDry), 1},
        PreferredStep{"PlainWithoutMetric", umbrella("(preference dry (umbrella))", "")},
        PreferredStep{"Anonymous", umbrella("(preference (umbrella))", "")},
        PreferredStep{"Two", umbrella("(preference dry (umbrella)) (preference warm (coat))", kDryTwiceAndWarm), 3},
        PreferredStep{"TwoOfOneName", umbrella("(preference dry (umbrella)) (preference dry (coat))", kDry), 2},
        PreferredStep{"ThreeWalks", three_walks(umbrella(kDryOrUnderUmbrella, kDry)), 3},
        PreferredStep{"Untyped", kUntyped, 1}, PreferredStep{"OnAFluent", kRainfall, 11},
        PreferredStep{"OnAParameter", wet_meadow("(preference dry (not (wet ?b)))"), 1},
        PreferredStep{"UnderAForall", wet_meadow("(preference dry (forall (?s - spot) (not (wet ?s))))"), 1},
        PreferredStep{"OnADerivedFact", kShelter, 1}, PreferredStep{"WithAGoalPreference", kAlsoAtTheEnd, 2},
        PreferredStep{"UnderAHardConstraint", kNeverAnUmbrella, 1},
        PreferredStep{"KeptWhereItCanBe", umbrella("(preference dry (umbrella))", kDry, kTakeUmbrella), 0},
        PreferredStep{
            "OneOfTwoKeptWhereItCanBe",
            umbrella("(preference dry (umbrella)) (preference warm (coat))",
                     "(:metric minimize (+ (* 20 (is-violated dry)) (* 2 (is-violated warm))))", kTakeUmbrella),
            2},
        PreferredStep{"KeptOnlyAgainstAHardConstraint", kUmbrellaWithoutAPermit, 1},
        PreferredStep{"KeptOnceItStopsRaining",
                      three_walks(umbrella("(preference dry (not (raining)))", kDry,
                                           "(:action wait :parameters () :precondition (and) "
                                           ":effect (not (raining)))")),
                      0}),
    row_name);

// A patrol with no escort to be had, whose battery a dock charges without end: the search that keeps
// the preference can never run out of states, so it has to see from the start that it is hopeless.
const Task kPatrol = {R"((define (domain patrol) (:requirements :typing :fluents :preferences) (:types spot)
  (:predicates (at ?s - spot) (link ?a ?b - spot) (dock ?s - spot) (escort)) (:functions (battery))
  (:action go :parameters (?a ?b - spot)
   :precondition (and (at ?a) (link ?a ?b) (>= (battery) 2) (preference safe (escort)))
   :effect (and (at ?b) (not (at ?a)) (decrease (battery) 2)))
  (:action charge :parameters (?s - spot) :precondition (and (at ?s) (dock ?s)) :effect (increase (battery) 2))))",
                      R"((define (problem patrol-1) (:domain patrol) (:objects s0 s1 s2 - spot)
  (:init (at s0) (dock s0) (dock s1) (link s0 s1) (link s1 s2) (= (battery) 2))
  (:goal (at s2)) (:metric minimize (is-violated safe))))"};

// Both actions are swapped for durative ones by their whole text, line breaks included, so an edit
// to GO or CHARGE in kPatrol has to be repeated in the pieces searched for here. CHARGE needs its
// spot throughout and GO gives the spot up at its start, so the patrol cannot drive off while it
// charges.
const Task kDurativePatrol = with_domain(
    with_domain(with_domain(kPatrol, ":preferences)", ":durative-actions :preferences)"),
                R"((:action go :parameters (?a ?b - spot)
   :precondition (and (at ?a) (link ?a ?b) (>= (battery) 2) (preference safe (escort)))
   :effect (and (at ?b) (not (at ?a)) (decrease (battery) 2))))",
                R"((:durative-action go :parameters (?a ?b - spot) :duration (= ?duration 2)
   :condition (and (at start (at ?a)) (over all (link ?a ?b)) (at start (>= (battery) 2))
    (preference safe (at start (escort))))
   :effect (and (at start (not (at ?a))) (at end (at ?b)) (at start (decrease (battery) 2)))))"),
    "(:action charge :parameters (?s - spot) :precondition (and (at ?s) (dock ?s)) :effect (increase (battery) 2))",
    "(:durative-action charge :parameters (?s - spot) :duration (= ?duration 1)\n"
    "   :condition (and (over all (at ?s)) (at start (dock ?s))) :effect (at end (increase (battery) 2)))");

// A ferry prefers to sail in calm water, which comes only once its dock has closed: the plan that
// keeps the preference has no schedule, and the one that breaks it sails as soon as the dock opens.
const Task kFerry = {
    R"((define (domain ferry) (:requirements :typing :durative-actions :timed-initial-literals :preferences)
  (:types shore) (:predicates (at ?s - shore) (crossing ?a ?b - shore) (calm) (open-dock))
  (:durative-action sail :parameters (?a ?b - shore) :duration (= ?duration 4)
   :condition (and (at start (at ?a)) (over all (crossing ?a ?b)) (at start (open-dock))
    (preference smooth (at start (calm))))
   :effect (and (at start (not (at ?a))) (at end (at ?b))))))",
    R"((define (problem ferry-1) (:domain ferry) (:objects north south - shore)
  (:init (at north) (crossing north south) (at 2 (open-dock)) (at 30 (calm)) (at 20 (not (open-dock))))
  (:goal (at south)) (:metric minimize (+ (total-time) (* 10 (is-violated smooth))))))"};

// The dock opens at 2, SAIL starts 0.001 later and takes 4, which makes a total time of 6.001, and
// the breach adds 10: 16.001. In KeptLater the dock stays open, so a plan may also wait for the
// calm at 30. That row asks only for a valid plan and leaves the metric open.
INSTANTIATE_TEST_SUITE_P(
    Timed, StepPreference,
    ::testing::Values(PreferredStep{"KeptOnlyTooLate", kFerry, 16.001},
                      PreferredStep{"KeptLater", with_problem(kFerry, " (at 20 (not (open-dock)))", "")},
                      PreferredStep{"NeverKept", with_problem(kFerry, " (at 30 (calm))", ""), 16.001}),
    row_name);

// The way from s0 to s2 takes two GO steps, each of which breaks SAFE without an escort, hence 2.
// They use 4 of a battery that starts at 2, so at least one CHARGE is needed. Under the constraint
// the battery may not fall below 1, which takes two: one before the first GO, as 2 - 2 = 0 is too
// low, and another before the second. One HIRE before the first GO keeps both preferences, hence
// 0.
INSTANTIATE_TEST_SUITE_P(
    WithAFluentThatGrowsWithoutEnd, StepPreference,
    ::testing::Values(
        PreferredStep{"ReadByTheStep", kPatrol, 2},
        PreferredStep{"UnderAnAlways",
                      with_problem(with_domain(with_domain(kPatrol, ":preferences)", ":preferences :constraints)"),
                                               "(>= (battery) 2) ", ""),
                                   "(:metric", "(:constraints (always (>= (battery) 1))) (:metric"),
                      2},
        PreferredStep{"ReadByADurativeStep", kDurativePatrol, 2},
        PreferredStep{
            "KeptWithAnEscort",
            with_domain(kPatrol, "(:action charge",
                        "(:action hire :parameters () :precondition (and) :effect (escort))\n  (:action charge"),
            0}),
    row_name);

// A breach counts once for each walk, whichever moment the preference names and however long the
// walk lasts: three walks of length 3 cost 3. The metrics here leave out the total time, so in
// KeptWhereItCanBe the wait for the umbrella costs nothing and 0 can be reached.
INSTANTIATE_TEST_SUITE_P(
    Durative, StepPreference,
    ::testing::Values(
        PreferredStep{"AtStart", durative_umbrella("(preference dry (at start (or (not (raining)) (umbrella))))", kDry),
                      1},
        PreferredStep{"OverAll", durative_umbrella("(preference dry (over all (umbrella)))", kDry), 1},
        PreferredStep{"AtEnd", durative_umbrella("(preference dry (at end (umbrella)))", kDry), 1},
        PreferredStep{"WithoutMetric", durative_umbrella("(preference dry (at start (umbrella)))", "")},
        PreferredStep{"TwoAtTwoMoments",
                      durative_umbrella("(preference dry (at start (umbrella))) (preference warm (at end (coat)))",
                                        kDryTwiceAndWarm),
                      3},
        PreferredStep{"ThreeWalks", three_walks(durative_umbrella("(preference dry (at start (umbrella)))", kDry)), 3},
        PreferredStep{"KeptWhereItCanBe",
                      durative_umbrella("(preference dry (at start (umbrella)))", kDry, kTakeUmbrellaAWhile), 0}),
    row_name);

}  // namespace
}  // namespace korvex::testing
