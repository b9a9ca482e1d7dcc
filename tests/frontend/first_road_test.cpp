// The first road from the files to the best-first plan file, and the tasks that it hands on.
#include "harness/first_road.h"

#include <cstdlib>
#include <utility>

#include "frontend/connectivity.h"

namespace korvex::testing {
namespace {

using ::testing::ContainsRegex;
using ::testing::ExitedWithCode;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

// The name holds the problem's file name without the "./" that search_best_first puts before it.
// The same constant serves to read the plan back and to find it in the validator's arguments and
// the printed report.
constexpr const char* kPlanFile = "plan_bestfirst_problem.pddl.SOL";

// One parameter for each action, and long names: the signature of taxiing.
const Task kKiln = {R"(
  (define (domain kiln) (:requirements :typing :durative-actions :negative-preconditions :equality :fluents)
    (:types pot) (:constants urn - pot)
    (:predicates (wet ?p - pot) (hot) (fired ?p - pot) (glazed ?p - pot) (cracked ?p - pot))
    (:functions (size ?p - pot) (fuel))
    (:durative-action dry-the-pot-in-the-sun :parameters (?p - pot) :duration (= ?duration (/ (size ?p) 3))
      :condition (at start (wet ?p)) :effect (at end (not (wet ?p))))
    (:durative-action light-the-fire-for-a-pot :parameters (?p - pot) :duration (= ?duration 1)
      :condition (at start (and (not (hot)) (= ?p urn))) :effect (and (at start (hot))))
    (:durative-action fire-the-pot-in-the-kiln :parameters (?p - pot) :duration (= ?duration 5)
      :condition (and (over all (not (wet ?p))) (at end (hot)))
      :effect (and (at end (fired ?p)) (at end (not (hot)))))
    (:durative-action glaze-the-pot-with-a-brush :parameters (?p - pot) :duration (= ?duration 2)
      :condition (and (over all (fired ?p)) (at start (not (= ?p urn)))) :effect (at end (glazed ?p)))
    (:durative-action look-at-the-pot-for-a-while :parameters (?p - pot) :duration (= ?duration 1)
      :condition (at start (wet ?p)) :effect ())))",
                    R"(
  (define (problem two) (:domain kiln) (:objects jug - pot)
    (:init (wet jug) (wet urn) (= (size jug) 2) (= (size urn) 7) (= (fuel) 3))
    (:goal (and (glazed jug) (fired urn)))))"};

// No parameters, and a shortest name of eight letters: the signature of ground switching.
const Task kSwitches = {R"(
  (define (domain switches) (:requirements :adl) (:constants a b)
    (:predicates (on ?s) (lit) (safe) (closed))
    (:action shut-door :parameters () :precondition (on a) :effect (closed))
    (:action switch-a :parameters () :precondition (or (on b) (not (lit))) :effect (on a))
    (:action switch-all :parameters () :precondition (and) :effect (and (lit) (forall (?s) (on ?s))))
    (:action wait-a-bit :parameters () :precondition (lit) :effect (and))))",
                        "(define (problem dark) (:domain switches) (:init) (:goal (and (on a) (lit))))"};

// Glazing uses up the heat and firing the wet urn, so two pots can be glazed but never three. No two
// goals exclude each other, so only a search can find that out.
const Task kTwoGlazes = {R"(
  (define (domain kiln) (:requirements :typing :durative-actions :negative-preconditions :equality)
    (:types pot) (:constants urn - pot)
    (:predicates (wet ?p - pot) (hot) (glazed ?p - pot) (cracked ?p - pot))
    (:durative-action dry-the-pot-in-the-sun :parameters (?p - pot) :duration (= ?duration 1)
      :condition (at start (wet ?p)) :effect (at end (not (wet ?p))))
    (:durative-action light-the-fire-for-a-pot :parameters (?p - pot) :duration (= ?duration 1)
      :condition (at start (cracked ?p)) :effect (at start (hot)))
    (:durative-action fire-the-pot-in-the-kiln :parameters (?p - pot) :duration (= ?duration 5)
      :condition (and (at start (wet urn)) (at start (not (= ?p urn))))
      :effect (and (at start (not (wet urn))) (at end (glazed ?p))))
    (:durative-action glaze-the-pot-with-a-brush :parameters (?p - pot) :duration (= ?duration 2)
      :condition (and (at start (hot)) (at start (not (= ?p urn))))
      :effect (and (at start (not (hot))) (at end (glazed ?p))))
    (:durative-action look-at-the-pot-for-a-while :parameters (?p - pot) :duration (= ?duration 1)
      :condition (at start (wet ?p)) :effect ())))",
                         R"(
  (define (problem three) (:domain kiln) (:objects jug vase bowl - pot) (:init (wet urn) (hot))
    (:goal (and (glazed jug) (glazed vase) (glazed bowl)))))"};

// The goal is exchanged as text, so the one quoted here has to stay letter for letter the goal in
// kKiln. The start stays as it is: jug of size 2 and urn of size 7, both wet, and no fire lit.
Task kiln_with_goal(std::string_view goal) { return with_problem(kKiln, "(and (glazed jug) (fired urn))", goal); }

// The options come by value because the shared ones are added behind the caller's own. Callers
// name only what differs, and the plan is read from kPlanFile, the name that goes with
// -onlybestfirst.
Outcome search_best_first(const Workspace& workspace, Words options = {}) {
  options.insert(options.end(), {"-o", "domain.pddl", "-f", "./problem.pddl", "-onlybestfirst"});
  return workspace.run(options, kPlanFile);
}

TEST(BestFirstPlan, IsValidForEveryKindOfGoal) {
  // In the disjunction (glazed urn) cannot be had, since glazing excludes the urn, so the plan has
  // to come by another branch. The first goal needs the fire lit twice, as each firing puts it out
  // at its end. The last goal holds from the start.
  for (const char* goal : {"(and (glazed jug) (fired urn))", "(and (fired jug) (not (wet urn)) (not (hot)))",
                           "(or (glazed urn) (and (fired jug) (hot)) (and (fired urn) (glazed jug)))",
                           "(forall (?p - pot) (fired ?p))", "(not (glazed urn))"}) {
    const Outcome outcome = search_best_first(Workspace(kiln_with_goal(goal)));
    EXPECT_EQ(outcome.status, 0) << goal;
    // The ^ matters, because "invalid" contains "valid" too.
    EXPECT_THAT(outcome.verdict, ContainsRegex("^valid")) << goal << outcome.out;
    // The domain has no action REACH-GOAL: the planner makes it up for itself, so it must not get
    // into the plan. A missing plan reads as empty text and passes here, which leaves that case to
    // the verdict above.
    EXPECT_THAT(outcome.plan.value_or(""), Not(HasSubstr("REACH-GOAL")));
  }
}

TEST(BestFirstPlan, HasItsOwnHeaderAndIsHandedToTheValidator) {
  // With echo as the validator, the arguments meant for it land in the output, where the check for
  // "-v -t" finds them.
  setenv("KORVEX_VALIDATOR_PATH", "echo", 1);
  const Outcome outcome = search_best_first(Workspace(kiln_with_goal("(not (wet jug))")), {"-validate", "-seed", "7"});
  EXPECT_THAT(outcome.plan.value_or(""), HasSubstr("\n;; Version Korvex-5\n;; Seed 2004\n;; Command line: "));
  // One drying step reaches the goal, so it starts at 0. Its duration is size 2 over 3, or
  // 0.666..., expected as 0.66700: rounded to three decimals and padded to five.
  EXPECT_THAT(outcome.plan.value_or(""),
              HasSubstr("\t 0.00000:  (DRY-THE-POT-IN-THE-SUN JUG)[0.66700] ;; cost 1.00000 \n"));
  EXPECT_THAT(outcome.out, HasSubstr(std::string("\n-v -t 0.002 domain.pddl ./problem.pddl ") + kPlanFile + "\n"));
  EXPECT_THAT(outcome.out, HasSubstr(std::string("Plan file:       ") + kPlanFile));
}

TEST(FirstRoad, SaysWhyThereIsNoPlan) {
  // Status 0 belongs to the one goal whose facts can each be had, but not together: the jug starts
  // wet, firing needs it dry, and nothing wets it again. Without its size the jug has no drying
  // time, so it stays wet, can be neither fired nor glazed, and the goal becomes FALSE.
  const struct {
    Task task;
    int status;
    const char* message;
  } cases[] = {
      {kiln_with_goal("(glazed urn)"), 1, "Please run Korvex with option  '-same_objects'"},
      {kiln_with_goal("(and (wet jug) (not (wet jug)))"), 1, "goal can be simplified to FALSE"},
      {kiln_with_goal("(and (wet jug) (fired jug))"), 0, "the goals are mutex or not reachable"},
      {with_problem(kKiln, "(= (size jug) 2)", ""), 1, "goal can be simplified to FALSE"},
      {with_problem(kKiln, "(:goal", "(:constraints (always (wet urn))) (:goal"), 1, "The problem has constraints"},
      {with_domain(kKiln, "(= ?duration 5)", "(<= ?duration 5)"), 1, "Duration inequalities are not supported"},
  };
  for (const auto& [task, status, message] : cases) {
    EXPECT_TRUE(EndsWithoutPlan(search_best_first(Workspace(task)), status, message)) << message;
  }
}

TEST(FirstRoad, SaysOnALineOfItsOwnThatASearchFoundNoPlan) {
  for (const Words& options : {Words{"-onlybestfirst"}, Words{"-local", "-hillesp"}}) {
    // The line breaks on both sides pin the message to its own line. The last option differs
    // between the two runs, so it is enough to name the one that failed.
    EXPECT_TRUE(EndsWithoutPlan(solve(kTwoGlazes, options), 0, "\nNo plan found.\n")) << options.back();
  }
}

// As on the numeric road, the empty plan is a plan like any other. A compiled timeline cannot run
// without the step that encloses it, so the empty plan goes without it, even where the timeline
// also adds the goal.
TEST(FirstRoad, WritesTheEmptyPlanForAGoalThatHoldsFromTheStart) {
  const Task timeline = stored_task("tidal_timeline");
  // No kiln action glazes the urn or cracks a pot, and the start has neither fact, so the first
  // goal can never become false.
  const std::pair<Task, const char*> cases[] = {
      {kiln_with_goal("(and (not (glazed urn)) (not (cracked jug)))"), "always true"},
      {with_problem(timeline, "(and (across eve) (tide-over))", "(moored eve)"), "timeline"},
      {with_problem(timeline, "(and (across eve) (tide-over))", "(and (moored eve) (deep))"), "timeline's fact"}};
  for (const auto& [task, name] : cases) {
    const Outcome outcome = solve(task, {"-local"});
    EXPECT_TRUE(IsSolved(outcome)) << name;
    // A valid plan could still hold needless steps; the count shows that it is empty.
    EXPECT_EQ(outcome.header("NrActions"), 0) << name;
    EXPECT_THAT(outcome.out + outcome.err, HasSubstr("\nSolution found.\n")) << name;
  }
}

TEST(FirstRoad, RefusesANumericGoalThatIsNoPlainCondition) {
  // Lighting the fire would be enough for this goal, yet the task is refused, because the
  // comparison stands inside a disjunction.
  const Outcome outcome = solve(kiln_with_goal("(or (hot) (< (fuel) 1))"), {"-local"});
  EXPECT_TRUE(EndsWithoutPlan(outcome, 1, "numeric goals only as members of a conjunction"));
}

TEST(FirstRoad, ShowsEachStageAtItsDisplayLevel) {
  // The goal is a disjunction because the dumps at levels 120 and 121 are searched for REACH-GOAL
  // and GOAL-REACHED, the action and the fact that stand for such a goal.
  const Workspace workspace(kiln_with_goal("(or (glazed jug) (fired urn))"));
  const std::pair<const char*, const char*> dumps[] = {
      {"100", "BEFORE REDUCTION"},       {"118", "\ntemplate: JUG"},        {"119", "facts selected as relevant"},
      {"120", "Action REACH-GOAL"},      {"121", "FT: GOAL-REACHED rand:"}, {"122", "LEVEL 1:"},
      {"123", "selecting at step   0: "}};
  for (const auto& [level, text] : dumps) {
    const Outcome outcome = search_best_first(workspace, {"-info", level, "-info_search", "2"});
    EXPECT_THAT(outcome.out, HasSubstr(text));
    // The total time has to appear at every level, so a dump must not cut the run short.
    EXPECT_THAT(outcome.out, HasSubstr("seconds total time"));
  }
}

TEST(FirstRoad, GivesEveryActionOneEffect) {
  // The changed switch-a both adds and deletes LIT, while its own precondition reads (not (lit)).
  // Loading fills the global tables that the checks below look into.
  load_first_road(with_domain(kSwitches, ":effect (on a)", ":effect (and (on a) (lit) (not (lit)))"));
  // The checks below use an operator's number as an index into gef_conn, which works only with one
  // effect for each operator. A difference in size therefore ends the test here.
  ASSERT_EQ(gef_conn.size(), gop_conn.size());
  // The constants a and b are the only objects, so the forall unfolds into two adds, which share a
  // single effect with LIT.
  EXPECT_THAT(fact_names(gef_conn[op_named("SWITCH-ALL")].adds_end), UnorderedElementsAre("LIT()", "ON(A)", "ON(B)"));
  // An action with an empty effect still gets one, with DUMMYPRED as its only add.
  EXPECT_THAT(fact_names(gef_conn[op_named("WAIT-A-BIT")].adds_end), UnorderedElementsAre("DUMMYPRED()"));

  // The add wins, so the negation must not hold afterwards.
  EXPECT_THAT(fact_names(gef_conn[op_named("SWITCH-A")].adds_end), UnorderedElementsAre("LIT()", "ON(A)"));
}

TEST(FirstRoad, TakesOnlyWhatItCanSolveSoundly) {
  const Task needs_fuel = with_domain(kKiln, "(at end (hot))", "(at end (hot)) (at start (> (fuel) 0))");
  // The rule goes in before switch-a, and the replacement repeats the matched text to keep that
  // action. The space at the end of that text keeps it from matching switch-all.
  const auto with_rule = [](const Task& task, const std::string& rule) {
    return with_domain(task, "(:action switch-a ", rule + " (:action switch-a ");
  };
  const struct {
    const char* what;
    Task task;
    // Rows that give no class expect General, and rows that give no mode use best-first search.
    // The class depends on the mode too: needs_fuel is General for best-first search but Taxiing
    // for local search.
    DomainClass expected = DomainClass::General;
    SearchMode mode = SearchMode::BestFirst;
  } cases[] = {
      {"plain", kKiln, DomainClass::Taxiing},
      {"numeric condition", needs_fuel},
      {"numeric condition, local search", needs_fuel, DomainClass::Taxiing, SearchMode::Local},
      {"numeric effect", with_domain(kKiln, ":effect ()", ":effect (at end (increase (fuel) 1))")},
      {"numeric goal", kiln_with_goal("(> (fuel) 1)")},
      {"timed disjunction", with_domain(kKiln, "(over all (fired ?p))", "(over all (or (hot) (fired ?p)))")},
      {"rule with mutexes",
       with_domain(kKiln, "(:durative-action dry", "(:derived (cracked urn) (hot)) (:durative-action dry")},
      {"untimed disjunction", kSwitches, DomainClass::GroundSwitching},
      {"conditional effect", with_domain(kSwitches, ":effect (on a)", ":effect (when (lit) (on a))")},
      {"timed literal", with_problem(kSwitches, "(:init)", "(:init (at 5 (lit)))")},
      {"ground rule", with_rule(kSwitches, "(:derived (safe) (and (on a) (on b)))"), DomainClass::GroundSwitching},
      {"quantified rule", with_rule(kSwitches, "(:derived (safe) (forall (?s) (on ?s)))")},
      {"negated derived fact", with_problem(with_rule(kSwitches, "(:derived (safe) (on b))"), "(lit)", "(not (safe))")},
  };
  for (const auto& row : cases) {
    // Setting the mode for each row keeps Local from carrying over into the next one. It has to
    // come before EXPECT_EXIT, so that the child process has it when it classifies.
    Brel.search_mode = row.mode;
    // Each task is classified in a child process, so whatever that does to global state is gone
    // before the next row. The comparison comes back as the exit status, 0 for the expected class;
    // a crash or any other status fails the row.
    EXPECT_EXIT(std::_Exit(classify(row.task) == row.expected ? 0 : 1), ExitedWithCode(0), "") << row.what;
  }
}

}  // namespace
}  // namespace korvex::testing
