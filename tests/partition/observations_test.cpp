// The observation strategies, on cameras that pan between sights. Only the lengths of names matter.
#include <cstdlib>
#include <string>
#include <utility>

#include "harness/classified.h"
#include "harness/goals_at_start.h"
#include "partition/strategy_checks.h"

namespace korvex::testing {
namespace {

// The text "(:predicates" also serves as a mark for splicing: cameras() puts the constants in
// front of it and fenced() adds predicates behind it, so it has to keep this spelling. The
// predicates from ready to night serve only the tasks with a timeline.
constexpr const char* kDeclarations = R"(
  (:types mast dish sight lens tint)
  (:predicates (fixed_on ?l - lens ?m - mast) (has_tint ?l - lens ?t - tint) (aimed_at ?m - mast ?s - sight)
    (socket_free ?m - mast) (lens_hot ?l - lens) (lens_sharp ?l - lens) (view_saved ?s - sight ?t - tint)
    (focusing_mark_seen ?l - lens ?s - sight) (idle ?d - dish) (hears ?d - dish ?m - mast)
    (view_aired ?s - sight ?t - tint) (ready) (begun) (day) (dawn) (noon) (night))
)";

// Waking a lens takes the mast's one socket and blurs the lens, so each change of lens costs a new
// focus at a sight where that lens has a mark. Only pans use oil. A shot uses up nothing, so one
// focus serves for several views until the lens is woken again.
constexpr const char* kOiledActions = R"(
  (:functions (pan_delay ?a ?b - sight) (oil_spent))
  (:action pan_cam :parameters (?m - mast ?to ?from - sight) :precondition (aimed_at ?m ?from)
    :effect (and (not (aimed_at ?m ?from)) (aimed_at ?m ?to) (increase (oil_spent) (pan_delay ?from ?to))))
  (:action wake_lens :parameters (?l - lens ?m - mast) :precondition (and (fixed_on ?l ?m) (socket_free ?m))
    :effect (and (lens_hot ?l) (not (lens_sharp ?l)) (not (socket_free ?m))))
  (:action sleep_lens :parameters (?l - lens ?m - mast) :precondition (and (fixed_on ?l ?m) (lens_hot ?l))
    :effect (and (not (lens_hot ?l)) (socket_free ?m)))
  (:action focus_cam :parameters (?m - mast ?l - lens ?s - sight)
    :precondition (and (fixed_on ?l ?m) (lens_hot ?l) (focusing_mark_seen ?l ?s) (aimed_at ?m ?s))
    :effect (lens_sharp ?l))
  (:action shoot_view :parameters (?m - mast ?s - sight ?l - lens ?t - tint)
    :precondition (and (fixed_on ?l ?m) (lens_hot ?l) (lens_sharp ?l) (has_tint ?l ?t) (aimed_at ?m ?s))
    :effect (view_saved ?s ?t))
)";

// A lens has to stay hot, sharp and aimed for the whole of a shot, so no pan or sleep may cut into
// it. A relay needs the dish to hear the mast for all of its 10, and it holds the dish until its
// end, so two relays take at least 20.
constexpr const char* kTimedActions = R"(
  (:functions (pan_delay ?a ?b - sight))
  (:durative-action pan_cam :parameters (?m - mast ?to ?from - sight) :duration (= ?duration (pan_delay ?from ?to))
    :condition (at start (aimed_at ?m ?from))
    :effect (and (at start (not (aimed_at ?m ?from))) (at end (aimed_at ?m ?to))))
  (:durative-action wake_lens :parameters (?l - lens ?m - mast) :duration (= ?duration 1)
    :condition (and (at start (fixed_on ?l ?m)) (at start (socket_free ?m)))
    :effect (and (at end (lens_hot ?l)) (at start (not (lens_sharp ?l))) (at start (not (socket_free ?m)))))
  (:durative-action sleep_lens :parameters (?l - lens ?m - mast) :duration (= ?duration 1)
    :condition (and (at start (fixed_on ?l ?m)) (at start (lens_hot ?l)))
    :effect (and (at start (not (lens_hot ?l))) (at end (socket_free ?m))))
  (:durative-action focus_cam :parameters (?m - mast ?l - lens ?s - sight) :duration (= ?duration 2)
    :condition (and (at start (fixed_on ?l ?m)) (over all (lens_hot ?l)) (at start (focusing_mark_seen ?l ?s))
                    (at start (aimed_at ?m ?s)))
    :effect (at end (lens_sharp ?l)))
  (:durative-action shoot_view :parameters (?m - mast ?s - sight ?l - lens ?t - tint) :duration (= ?duration 3)
    :condition (and (at start (fixed_on ?l ?m)) (over all (lens_hot ?l)) (over all (lens_sharp ?l))
                    (at start (has_tint ?l ?t)) (over all (aimed_at ?m ?s)))
    :effect (at end (view_saved ?s ?t)))
  (:durative-action relay_view :parameters (?m - mast ?d - dish ?s - sight ?t - tint) :duration (= ?duration 10)
    :condition (and (at start (view_saved ?s ?t)) (at start (idle ?d)) (over all (hears ?d ?m)))
    :effect (and (at start (not (idle ?d))) (at end (idle ?d)) (at end (view_aired ?s ?t))))
)";

// Warming the dish ends dawn after 20, and from then on the dish hears the mast. Staying on air
// needs noon, so it can start only then, and it ends the hearing 280 later: 20 and 280 fill the
// 300 of the broadcast. Each of the three runs once at most, because ready, dawn and noon are
// taken away for good.
constexpr const char* kTimeline = R"(
  (:durative-action the_whole_broadcast :parameters () :duration (= ?duration 300) :condition (at start (ready))
    :effect (and (at start (not (ready))) (at start (begun)) (at start (day)) (at start (dawn)) (at end (not (day)))))
  (:durative-action warm_up_dish :parameters () :duration (= ?duration 20)
    :condition (and (over all (dawn)) (over all (day)))
    :effect (and (at end (not (dawn))) (at end (noon)) (at end (hears roof north))))
  (:durative-action stay_on_air :parameters () :duration (= ?duration 280) :condition (over all (noon))
    :effect (and (at end (not (noon))) (at end (night)) (at end (not (hears roof north)))))
)";

// The sights s0, s1, ... lie in a row. Panning to a neighbour costs 1, and any further pan 50.
Task cameras(const std::string& requirements, const std::string& actions, int sights, const std::string& ending) {
  const auto sight = [](int number) { return " s" + std::to_string(number); };
  std::string objects;
  std::string delays;
  for (int a = 0; a < sights; ++a) {
    objects += sight(a);
    for (int b = 0; b < sights; ++b) {
      // Each ordered pair of different sights gets a price, which makes 20 facts for five sights
      // and 380 for twenty. fenced() searches for the price from s1 to s3 by its exact text, so
      // the layout of these facts must not change.
      if (a != b) delays += "(= (pan_delay" + sight(a) + sight(b) + (std::abs(a - b) == 1 ? ") 1)\n" : ") 50)\n");
    }
  }
  // The text in ending starts inside :init: it may add facts, and then has to close that list and
  // give the goal. The mast and the dish are constants because the timeline's effects name them.
  // Red needs the wide lens, with its mark at s1, and blue the zoom, with its mark at s2.
  return {"(define (domain cameras) (:requirements :typing :fluents " + requirements + ")" +
              replaced(kDeclarations, "(:predicates", "(:constants north - mast roof - dish) (:predicates") + actions +
              ")",
          "(define (problem tour) (:domain cameras) (:objects" + objects + R"( - sight wide zoom - lens
             red blue green - tint)
           (:init (fixed_on wide north) (fixed_on zoom north) (has_tint wide red) (has_tint zoom blue) (idle roof)
             (focusing_mark_seen wide s1) (focusing_mark_seen zoom s2) (socket_free north) (aimed_at north s0))" +
              delays + ending + ")"};
}

Task oiled(int sights, const std::string& goals) {
  // The counter needs a starting value, since a pan cannot increase an undefined one.
  return cameras("", kOiledActions, sights,
                 "(= (oil_spent) 0)) (:goal (and " + goals + ")) (:metric minimize (oil_spent))");
}

Task relayed(const std::string& windows) {
  // The windows are timed facts and belong in :init, which the parenthesis after them closes. The
  // last goal brings the mast back to where it started, so it has to be met after the shots.
  return cameras(":durative-actions :timed-initial-literals", kTimedActions, 5,
                 windows + ") (:goal (and (view_aired s3 red) (view_aired s4 blue) (aimed_at north s0)))");
}

// A window in which the dish hears the mast.
const std::string kWindow = "(at 100 (hears roof north)) (at 130 (not (hears roof north)))";

TEST(Observations, MovesAreReplacedByCheapOnes) {
  const Outcome outcome = solve(oiled(20, "(view_saved s6 red)"));
  ASSERT_TRUE(IsSolvedByStrategy(outcome));
  // Six pans between neighbours lead from s0 to s6 for 6, and the wide lens's mark at s1 is on the
  // way. One pan from s1 to s6 would cost 50, so 6 is possible only if no long pan is left.
  EXPECT_EQ(outcome.header("MetricValue"), 6);
}

TEST(Observations, LensesAreChangedAndOtherGoalsMetAtEverySize) {
  // Blue needs the zoom, so the wide lens has to sleep before the zoom can take the socket, and
  // the mast has to visit s2 for the new focus. Meeting the aim at s1 too early is no use, as the
  // next pan undoes it.
  for (const int sights : {5, 20}) {
    EXPECT_TRUE(
        IsSolvedByStrategy(solve(oiled(sights, "(view_saved s3 red) (aimed_at north s1) (view_saved s4 blue)"))))
        << sights;
  }
}

TEST(Observations, AFailedSubSearchEndsTheRun) {
  // A pan drops the old aim as it adds the new one, so the single mast is never aimed at two
  // sights and these goals exclude each other.
  EXPECT_TRUE(EndsWithoutPlan(solve(oiled(20, "(aimed_at north s1) (aimed_at north s2)")), 0, "exit 112"));
}

// The only goal is to send the red view of s3, and the wide lens has no focusing mark.
Task with_wide_lens_blind(const Task& task) {
  // Waking blurs a lens and focusing needs a mark, so red is now out of reach unless another lens
  // has it.
  return with_problem(with_problem(task, "(view_aired s4 blue)", ""), "(focusing_mark_seen wide s1)", "");
}

Task with_zoom_lens_red(const Task& task) {
  return with_problem(task, "(has_tint zoom blue)", "(has_tint zoom blue) (has_tint zoom red)");
}

// Only neighbours are linked, though every pan has a price, and that from s1 to s3 the lowest. Where
// there is a gap, neighbours on either side of it are not linked, and another kind of move leaps over
// it, both ways.
Task fenced(const Task& task, int sights, int gap, std::string_view condition, std::string_view fenced_condition,
            std::string_view leap) {
  // This text replaces the old price inside :init, so the links gathered behind it land there too.
  // The barred pan now costs 1, against 2 for the permitted way by s2.
  std::string links = "(= (pan_delay s1 s3) 1)";
  // Each turn links a sight with the one before it. A gap of 3 puts leaps between s2 and s3 and
  // next_to between the other pairs; a gap of 0 matches no turn and leaves the row whole.
  for (int a = 1; a < sights; ++a) {
    const std::string left = " s" + std::to_string(a - 1);
    const std::string right = " s" + std::to_string(a);
    links += a == gap ? "(leaps" + left + right + ") (leaps" + right + left + ")"
                      : "(next_to" + left + right + ") (next_to" + right + left + ")";
  }
  Task fenced = with_domain(with_domain(task, condition, fenced_condition), "(:predicates",
                            "(:predicates (next_to ?a ?b - sight) (leaps ?a ?b - sight)");
  // The domain's last parenthesis closes its define, so the new action has to go in front of it.
  fenced.domain.insert(fenced.domain.rfind(')'), leap);
  return with_problem(fenced, "(= (pan_delay s1 s3) 50)", links);
}

Task fenced_relay(int gap) {
  return fenced(relayed(kWindow), 5, gap, ":condition (at start (aimed_at ?m ?from))",
                ":condition (and (at start (aimed_at ?m ?from)) (at start (next_to ?from ?to)))",
                R"((:durative-action leap_cam :parameters (?m - mast ?to ?from - sight) :duration (= ?duration 1)
                     :condition (and (at start (aimed_at ?m ?from)) (at start (leaps ?from ?to)))
                     :effect (and (at start (not (aimed_at ?m ?from))) (at end (aimed_at ?m ?to)))))");
}

Task fenced_oil(int gap) {
  return fenced(oiled(20, "(view_saved s3 red)"), 20, gap, ":precondition (aimed_at ?m ?from)",
                ":precondition (and (aimed_at ?m ?from) (next_to ?from ?to))",
                R"((:action leap_cam :parameters (?m - mast ?to ?from - sight)
                     :precondition (and (aimed_at ?m ?from) (leaps ?from ?to))
                     :effect (and (not (aimed_at ?m ?from)) (aimed_at ?m ?to))))");
}

// A recipe takes a lens that can be calibrated where the first that fits cannot, and pans only where
// a pan can be made, though a pan that cannot be made is priced lower.
TEST(Observations, RecipesTakeOnlyStepsThatCanBeMade) {
  const Task cases[] = {with_zoom_lens_red(with_wide_lens_blind(relayed(kWindow))), fenced_relay(0), fenced_oil(0)};
  for (const Task& task : cases) {
    const Outcome outcome = solve(task);
    EXPECT_TRUE(IsSolvedByStrategy(outcome));
    EXPECT_THAT(outcome.out, Not(AnyOf(HasSubstr("no recipe"), HasSubstr("no path"))));
  }
}

// Where no lens or no pan can do it, the recipe says why. A sub-plan that was searched for keeps its
// own moves then. The blind lens is sharp to begin with, but waking it blurs it.
TEST(Observations, ARecipeThatCannotBeFollowedSaysWhy) {
  // A searched row must also end in a valid plan; for the others only the message is checked. With
  // the gap at 4, pans from the zoom's mark at s2 get no further than s3. With the gap at 3, pans
  // from s1 stop at s2, and the plan that was searched for gets across by a leap.
  const struct {
    Task task;
    const char* message;
    bool searched;
  } cases[] = {
      {with_problem(with_wide_lens_blind(relayed(kWindow)), "(:init", "(:init (lens_sharp wide)"),
       "no recipe for NORTH: WIDE has no calibration place", false},
      {fenced_relay(4), "no path for NORTH from S2 to S4", false},
      {fenced_oil(3), "no path for NORTH from S1 to S3", true},
  };
  for (const auto& [task, message, searched] : cases) {
    const Outcome outcome = solve(task);
    EXPECT_THAT(outcome.out, HasSubstr(message));
    if (searched) {
      EXPECT_TRUE(IsSolvedByStrategy(outcome)) << message;
    }
  }
}

TEST(Observations, DeliveriesShareAWindowOrWaitForTheNext) {
  // Relays cannot overlap, as the dish is busy until the first one ends, but two of them take 20
  // and fit between 100 and 130.
  const std::string opens = "(at 100 (hears roof north))";
  EXPECT_TRUE(IsSolvedByStrategy(solve(relayed(opens + "(at 130 (not (hears roof north)))"))));

  // Between 100 and 115 only one relay of 10 fits. The other needs the window from 150 to 170, and
  // without it there is no plan.
  const std::string brief = opens + "(at 115 (not (hears roof north)))";
  EXPECT_TRUE(
      IsSolvedByStrategy(solve(relayed(brief + "(at 150 (hears roof north)) (at 170 (not (hears roof north)))"))));
  EXPECT_TRUE(EndsWithoutPlan(solve(relayed(brief)), 0, "No plan found."));
}

Task on_a_timeline() {
  // The pan is the one camera action whose condition is not yet an and. It has to be wrapped
  // first, so that the next replacement, which adds begun behind ":condition (and", reaches it
  // too. In the other order the pan could run before the broadcast.
  std::string actions =
      replaced(kTimedActions, "(at start (aimed_at ?m ?from))", "(and (at start (aimed_at ?m ?from)))");
  actions = replaced(actions, ":condition (and", ":condition (and (at start (begun))");
  // Only stay_on_air adds night, so this goal forces the whole chain of timeline actions into the
  // plan, and ready lets the chain begin.
  return cameras(":durative-actions", actions + kTimeline, 5,
                 "(ready)) (:goal (and (night) (view_aired s3 red) (view_aired s4 blue)))");
}

TEST(Observations, WindowsAreReadOffATimeline) { EXPECT_TRUE(IsSolvedByStrategy(solve(on_a_timeline()))); }

TEST(Observations, ATimelineThatTheOtherActionsIgnoreIsNotTrusted) {
  // The copy is a string because two character pointers cannot be added. Here no camera action
  // asks for begun, and saving a view needs no dish, so the goal can be met without the broadcast.
  const std::string timeline = kTimeline;
  expect_solved_as_lookalike(
      cameras(":durative-actions", kTimedActions + timeline, 5, "(ready)) (:goal (view_saved s3 red))"), 106);
}

TEST(Observations, KeepTheirClassUnderOtherNames) {
  const std::pair<DomainClass, Task> cases[] = {
      {DomainClass::Observations, oiled(20, "(view_saved s6 red)")},
      {DomainClass::Observations, relayed(kWindow)},
      {DomainClass::ObservationsTimeline, on_a_timeline()},
  };
  for (const auto& [domain_class, task] : cases) {
    for (const unsigned seed : {1, 2}) {
      EXPECT_TRUE(IsSolvedAs(domain_class, respelt(task, seed))) << static_cast<int>(domain_class) << ", seed " << seed;
    }
  }
}

Task without_costs_of_moves(const Task& task) {
  // The new name is one letter shorter and goes into domain and problem alike, so the task keeps
  // its solutions and loses only the function that is looked for.
  return with_problem(with_domain(task, "pan_delay", "pan_wait"), "pan_delay", "pan_wait");
}

// Where fuel is counted or images are sent in windows, the strategy reads the costs of the moves, from
// a function that no action changes.
TEST(Observations, ADomainWithoutCostsOfMovesIsSolvedGenerically) {
  for (const Task& task : {oiled(5, "(view_saved s3 red)"), relayed(kWindow)}) {
    EXPECT_TRUE(IsSolvedAsLookalikeOf(DomainClass::Observations, without_costs_of_moves(task)));
  }
  // Here the function keeps its name, but each pan raises its own price by 1, so costs read at the
  // start would not stay true.
  const std::string pan = "(increase (oil_spent) (pan_delay ?from ?to))";
  EXPECT_TRUE(IsSolvedAsLookalikeOf(
      DomainClass::Observations,
      with_domain(oiled(5, "(view_saved s3 red)"), pan, pan + " (increase (pan_delay ?from ?to) 1)")));

  // The general road finds nothing on this timeline, but it writes no wrong plan either.
  const Outcome outcome = solve(without_costs_of_moves(on_a_timeline()), {"-info_search", "1"});
  EXPECT_THAT(outcome.out, HasSubstr("The task only resembles class 106."));
  EXPECT_TRUE(outcome.plan ? IsSolved(outcome) : EndsWithoutPlan(outcome, 0, "No plan found."));
}

TEST(Observations, ADomainWithoutTheRolesIsSolvedGenerically) {
  const Task task = oiled(5, "(view_saved s3 red)");
  // No lens starts hot, so the problem never mentions lens_hot and the domain can be changed
  // alone.
  expect_solved_as_lookalike({replaced(task.domain, "lens_hot", "hot"), task.problem}, 6);
}

// A goal that holds from the start needs no strategy, and its plan file is the class's own.
TEST(Observations, AGoalThatHoldsFromTheStartIsSolvedByTheEmptyPlan) {
  const std::pair<DomainClass, Task> cases[] = {
      {DomainClass::Observations, oiled(20, "(view_saved s6 red)")},
      {DomainClass::Observations, relayed(kWindow)},
      {DomainClass::ObservationsTimeline, on_a_timeline()},
  };
  for (const auto& [domain_class, task] : cases) expect_empty_plan_for_goals_at_start(domain_class, task);
}

}  // namespace
}  // namespace korvex::testing
