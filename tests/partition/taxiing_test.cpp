// Carts on small networks, through the intermediate-action analysis and the goal-by-goal searches.
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <set>
#include <sstream>

#include "frontend/connectivity.h"
#include "frontend/effect_views.h"
#include "harness/first_road.h"
#include "partition/intermediate/candidate_achievers.h"
#include "partition/intermediate/dependency_repair.h"
#include "partition/intermediate/goal_agenda.h"
#include "partition/intermediate/goal_climbing.h"
#include "partition/intermediate/intermediate_actions.h"
#include "partition/intermediate/intermediate_goals.h"
#include "partition/intermediate/subspace.h"
#include "plans/joined_plan.h"
#include "plans/plan_writers.h"

namespace korvex::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Not;

// Places are letters. A cart that is stabled keeps its place for good.
struct Yard {
  std::string tracks;  // one-way, as "ab bc"
  std::string trips;   // one cart each, from and to
  // When set, each cart action lasts as long as the cart's pace, which starts at 2.
  bool durative = false;
  std::string more_actions = "";
  // This text passes through between() with the rest of the action, so it must hold no '<' or '>'
  // of its own.
  std::string more_conditions = "";  // of every cart action
  std::string more_facts = "";
  // These stand ahead of the goals of the trips and do not pass through between(), so a comparison
  // such as >= is allowed here.
  std::string more_goals = "";
};

Words words_of(const std::string& text) {
  // The empty braces stand for the end of the stream, so a text without words gives an empty list.
  std::istringstream stream(text);
  return {std::istream_iterator<std::string>(stream), {}};
}

// '<' and '>' stand for the places of `pair`.
std::string between(const std::string& pair, std::string text) {
  // The text is a copy, so the caller's template is not changed. The pair must have at least two
  // letters.
  std::ranges::replace(text, '<', pair[0]);
  std::ranges::replace(text, '>', pair[1]);
  return text;
}

std::string cart_action(const Yard& yard, const std::string& name, const std::string& needs, const std::string& first,
                        const std::string& last) {
  const std::string head = name + " :parameters (?c - cart) ";
  const std::string conditions = "(and (rolling ?c) " + needs + yard.more_conditions + ")";
  if (!yard.durative)
    return "(:action " + head + ":precondition " + conditions + " :effect (and " + first + last + "))";
  // What is in first happens at the start and what is in last at the end. A cart rolling from a to
  // b claims b as it sets off and frees a only on arrival; in between it is on neither.
  return "(:durative-action " + head + ":duration (= ?duration (pace ?c)) :condition (at start " + conditions +
         ") :effect (and (at start (and " + first + ")) (at end (and " + last + "))))";
}

Task task_of(const Yard& yard) {
  std::string actions, carts, facts, goals;
  std::set<char> free;
  // A track gives one action with its places written into name and body, so a stretch used both
  // ways has to be listed twice, as bc and cb.
  for (const std::string& track : words_of(yard.tracks)) {
    actions += between(track, cart_action(yard, "roll-the-cart-from-<-to->", "(on ?c <) (free >)",
                                          "(not (free >)) (not (on ?c <))", "(on ?c >) (free <)"));
    free.insert(track.begin(), track.end());
  }
  // A cart is named after its start and a stabling action after its end, so no two trips of a yard
  // may share a start or an end.
  for (const std::string& trip : words_of(yard.trips)) {
    actions +=
        between(trip, cart_action(yard, "stable-the-cart-at->", "(on ?c >)", "(not (rolling ?c))", "(stabled ?c >)"));
    carts += between(trip, " cart-<");
    facts += between(trip, "(on cart-< <) (rolling cart-<) (= (pace cart-<) 2)");
    goals += between(trip, "(stabled cart-< >)");
    // The places of all tracks are in the set by now, so an occupied start that is removed here
    // cannot come back before the facts are written.
    free.erase(trip[0]);
  }
  for (const char place : free) facts += std::string("(free ") + place + ")";
  // The actions name places directly, so these have to be constants, and a yard can use only the
  // letters a to k.
  return {std::string("(define (domain yard) (:requirements :typing :fluents") +
              (yard.durative ? " :durative-actions :timed-initial-literals" : "") +
              R"() (:types cart place) (:constants a b c d e f g h i j k - place)
              (:predicates (on ?c - cart ?p - place) (free ?p - place) (rolling ?c - cart) (stabled ?c - cart ?p - place)
                           (dawn) (shift-has-begun) (lull) (crossing-due) (shift-over))
              (:functions (pace ?c - cart)))" +
              actions + yard.more_actions + ")",
          "(define (problem shunt) (:domain yard) (:objects" + carts + " - cart) (:init " + facts + yard.more_facts +
              ") (:goal (and " + yard.more_goals + goals + ")))"};
}

// One cart goes a b c d and the other e c b f. With one on b and the other on c neither can take
// its next step, so one has to be past the shared stretch before the other enters it.
const Yard kHeadOn = {.tracks = "ab bc cd ec cb bf", .trips = "ad ef"};
const Yard kSiding = {.tracks = "ab bc cd de fb", .trips = "ae fc"};  // the second cart would wall the first in
// From b to e there are two ways, by c or by d. Both carts run through b, e, f and g in the same
// direction and part at g.
const Yard kLoop = {.tracks = "ab bc bd ce de ef fg gh hi jb gk", .trips = "ai jk"};

Yard timed(Yard yard) {
  yard.durative = true;
  return yard;
}

// The general road names its plan file on the other stream.
::testing::AssertionResult IsSolvedAsTaxiing(const Task& task, const Words& options = {}) {
  const Outcome outcome = solve(task, options);
  // The road is checked before the plan, so even a valid plan fails here if the general road wrote
  // it.
  if (outcome.out.find("Answer file is") == std::string::npos) return ::testing::AssertionFailure() << outcome.out;
  return IsSolved(outcome);
}

TEST(Taxiing, SolvesNetworksWithConflictsAndAlternatives) {
  for (const Yard& yard : {kHeadOn, kSiding, kLoop}) {
    EXPECT_TRUE(IsSolvedAsTaxiing(task_of(yard))) << yard.tracks;
    EXPECT_TRUE(IsSolvedAsTaxiing(task_of(timed(yard)))) << yard.tracks;
  }
}

TEST(Taxiing, WaitsWhileTimedLiteralsCloseAPlace) {
  Yard yard = timed({.tracks = "ab bc cd", .trips = "ad"});
  // The roll to b ends at 2, but c is closed from 1, and a roll needs its destination free when it
  // starts. The cart waits on b until 20; two more rolls and the stabling then take 2 each, so the
  // plan ends no earlier than 26 instead of at about 8.
  yard.more_facts = "(at 1 (not (free c))) (at 20 (free c))";
  const Outcome outcome = solve(task_of(yard));
  ASSERT_TRUE(IsSolved(outcome));
  EXPECT_GT(outcome.judged("makespan"), 20);
}

TEST(Taxiing, RunsBesideATimelineWhoseEndIsAnyOfTheGoals) {
  Yard yard = timed(kHeadOn);
  yard.more_conditions = "(shift-has-begun)";
  yard.more_facts = "(dawn)";
  yard.more_goals = "(shift-over)";
  // The shift starts the lull, idling ends it after 1, and the crossing then closes c for 30,
  // which fills the shift's 31. Only the crossing adds shift-over, so that goal forces the chain
  // into the plan. Cart actions need shift-has-begun and cannot start before the shift does.
  yard.more_actions = R"(
    (:durative-action idling :parameters () :duration (= ?duration 1)
      :condition (over all (lull)) :effect (and (at end (not (lull))) (at end (crossing-due))))
    (:durative-action let-the-long-goods-train-cross-the-middle-of-the-yard :parameters () :duration (= ?duration 30)
      :condition (over all (crossing-due))
      :effect (and (at start (not (free c))) (at end (free c)) (at end (shift-over))))
    (:durative-action whole-shift :parameters () :duration (= ?duration 31)
      :condition (at start (dawn)) :effect (and (at start (and (not (dawn)) (shift-has-begun) (lull))))))";
  const Task task = task_of(yard);
  EXPECT_TRUE(IsSolvedAsTaxiing(task));
  EXPECT_EQ(classify(task), DomainClass::TaxiingTimeline);
}

TEST(Taxiing, WritesNothingForCartsThatCannotPass) {
  // The carts have to change ends on a line of three places, and b, the only place between them,
  // holds one cart.
  EXPECT_TRUE(EndsWithoutPlan(solve(task_of({.tracks = "ab bc ba cb", .trips = "ac ca"})), 0, ""));
}

TEST(Taxiing, LeavesAChanceMatchToTheGeneralRoad) {
  const Task task = {R"(
    (define (domain laundry) (:predicates (dirty ?x) (wet ?x) (dry ?x))
      (:action wash-it-in-the-big-tub :parameters (?x) :precondition (dirty ?x) :effect (and (wet ?x) (not (dirty ?x))))
      (:action hang-it-out-on-the-line :parameters (?x) :precondition (wet ?x) :effect (dry ?x))))",
                     "(define (problem p) (:domain laundry) (:objects sock) (:init (dirty sock)) (:goal (dry sock)))"};
  EXPECT_TRUE(IsSolved(solve(task)));
  EXPECT_EQ(classify(task), DomainClass::General);
}

void load_flattened(const Yard& yard) {
  // The stages under test read shared tables such as ginitial_state, ggoal_state, gef_conn and
  // gft_conn, so each test has to load its yard here before it calls one.
  load_first_road(task_of(yard));
  save_vask_gef_conn();
  strips_gef_conn();
  load_qet_gef_conn();
  init_subspace_actions();
}

// The next three look at each stage alone, because a later one would cover up its failure.
TEST(Taxiing, AnalysisCommitsToOneOfTwoRoutes) {
  load_flattened(kLoop);
  omita_analysis(ginitial_state, ggoal_state.F);
  // The steps are read from the shared esp_solution, so a wrong choice between c and d shows up as
  // a plan that does not hold.
  EXPECT_TRUE(checked_plan(store_sequential_plan, esp_solution));
}

TEST(Taxiing, DependencyRepairSearchesAcrossWhatIsUndecided) {
  load_flattened(kLoop);
  IgaGraph graph = build_iga_graph(build_subspace(ginitial_state), ggoal_state.F);
  // The achievers are chosen in the graph itself, and the repair then works on that same graph, so
  // this call has to come first.
  choose_achievers(graph, ginitial_state);
  ASSERT_TRUE(dependency_check(ginitial_state, graph));
  EXPECT_TRUE(checked_plan(store_sequential_plan, esp_solution));
}

TEST(Taxiing, ClimbingPassesOverAnEasyGoalThatWouldWallAnotherIn) {
  load_flattened(kSiding);
  // The trip from f to c takes two rolls and a stabling, the one from a to e four rolls and a
  // stabling, so the shorter looks easier. But a cart stabled on c keeps it for good, and there is
  // no way from a to e round c.
  climb_to_goals_in_turn(ginitial_state, ggoal_state.F);
  EXPECT_TRUE(checked_plan(store_sequential_plan, esp_solution));
}

TEST(Subspace, NecessaryFactsAreThoseWhoseBlockingCutsAFactOff) {
  load_flattened(timed({.tracks = "ab bc bd ce de ef fb fg gd hg", .trips = "af hc"}));
  const Subspace space = build_subspace(ginitial_state);
  const BitMatrix necessary = find_necessary_facts(space);
  // The expected bits are worked out the slow way: leave out the actions that need one fact, build
  // the subspace again and see which facts are gone. Here cart-a gets from b to e by c or by d, so
  // blocking one of the two does not lose e, while blocking its stay on b does.
  for (int blocked = 0; blocked < size_of(gft_conn); ++blocked) {
    BitRow users = make_bit_row(size_of(gef_conn));
    for (const int user : gft_conn[blocked].pre_cond_of) set_bit(users, user);
    const Subspace without = build_subspace(ginitial_state, users);
    for (int fact = 0; fact < size_of(gft_conn); ++fact) {
      // Only facts above level 0 can count as necessary. A blocked fact does not count as lost
      // itself, because the actions that need it are left out and not those that add it.
      const bool is_lost = space.fact_level[blocked] > 0 && space.reaches(fact) && !without.reaches(fact);
      EXPECT_EQ(test_bit(necessary[fact], blocked), is_lost) << fact << " without " << blocked;
    }
  }
}

TEST(IntermediateGoals, AreThePlacesOnEveryRouteInOrder) {
  // The tracks are listed from the end of the trip to its start, so the order of the result cannot
  // come from the order of the actions. Places c and d lie on one route each and must be missing.
  load_flattened({.tracks = "ef de ce bd bc ab", .trips = "af"});
  std::vector<Words> sets;
  for (const auto& set : find_intermediate_goals(ginitial_state, ggoal_state.F[0])) sets.push_back(fact_names(set));
  EXPECT_THAT(sets, ElementsAre(Words{"ON(CART-A B)"}, Words{"ON(CART-A E)"}, Words{"ON(CART-A F)"},
                                Words{"STABLED(CART-A F)"}));
}

TEST(GoalAgenda, PutsAGoalBeforeTheOneThatWouldCutItOffAndUnorderedOnesLast) {
  load_first_road({R"(
    (define (domain post) (:predicates (flat ?x) (open ?x) (filled ?x) (sealed ?x) (noted ?x))
      (:action open-a-fresh-envelope :parameters (?x) :precondition (flat ?x) :effect (and (open ?x) (not (flat ?x))))
      (:action put-the-letter-inside :parameters (?x) :precondition (open ?x) :effect (filled ?x))
      (:action stick-the-flap-down-firmly :parameters (?x) :effect (and (sealed ?x) (not (open ?x)) (not (flat ?x))))
      (:action note-it-in-the-postbook :parameters (?x) :effect (noted ?x))))",
                   R"(
    (define (problem p) (:domain post) (:objects it) (:init (flat it))
      (:goal (and (filled it) (noted it) (sealed it)))))"});
  // Sealing removes both open and flat, and only a flat envelope can be opened, so nothing can be
  // put in afterwards and filled has to come before sealed. Noting affects neither, so it goes
  // last although the problem lists it second.
  State order;
  twist_goal_order(order);
  EXPECT_THAT(fact_names(order.F), ElementsAre("FILLED(IT)", "SEALED(IT)", "NOTED(IT)"));
}

TEST(GoalByGoal, JoinsTheSubPlansOfEitherSearch) {
  for (const char* variant : {"-esp", "-hillesp"}) {
    for (const Yard& yard : {kHeadOn, timed(kHeadOn)}) {
      EXPECT_TRUE(IsSolvedAsTaxiing(task_of(yard), {"-local", variant})) << variant;
    }
  }
  EXPECT_TRUE(EndsWithoutPlan(solve(task_of(kHeadOn), {"-local", "-stoesp"}), 0, "total subproblems = "));
}

// The forward search is blind to numbers, so with it only the final repair can reach this goal.
TEST(GoalByGoal, ReachesANumericGoal) {
  Yard yard = kHeadOn;
  // The pace starts at 2, so two oilings reach 4. Oiling needs a to be free, and cart-a stands
  // there at first, so it has to roll off before the wheels can be oiled.
  yard.more_goals = "(>= (pace cart-a) 4)";
  yard.more_actions = R"(
    (:action oil-the-wheels-of-the-cart :parameters (?c - cart) :precondition (free a) :effect (increase (pace ?c) 1)))";
  for (const char* variant : {"-esp", "-hillesp"}) {
    EXPECT_TRUE(IsSolvedAsTaxiing(task_of(yard), {"-local", variant})) << variant;
  }
}

Outcome ask_outside_planner(const Workspace& workspace, const std::string& fault, const char* program = KORVEX_STAND_IN,
                            Words options = {}) {
  setenv("KORVEX_OUTSIDE_PLANNER_PATH", program, 1);
  setenv("STAND_IN_FAULT", fault.c_str(), 1);
  // The process id of an earlier run must not be taken for that of this one, and if no planner
  // starts, PlannerEnds() has to find no file.
  std::filesystem::remove(workspace.path("planner.pid"));
  prctl(PR_SET_CHILD_SUBREAPER, 1);  // a planner that outlives korvex comes to this test, to be seen and reaped
  options.insert(options.begin(), {"-local", "-tarqesp"});
  return workspace.solve(options);
}

// Whether the stand-in, which wrote its process id, ends within a second. One still running is killed.
::testing::AssertionResult PlannerEnds(const Workspace& workspace) {
  // A missing file or one without a number gives 0. To waitpid() and kill() an id of 0 or less can
  // mean a whole group of processes, so it must go no further.
  const pid_t planner = std::atoi(workspace.read("planner.pid").value_or("0").c_str());
  if (planner <= 0) return ::testing::AssertionFailure() << "the planner did not start";
  for (int tries = 0; tries < 100; ++tries) {
    // A planner that came to this test is reaped by waitpid(). That has to be tried first, since
    // kill() with signal 0 still succeeds on an ended process that nobody has reaped. The second
    // test covers a planner that is already gone. A hundred tries of 10 ms make the second.
    if (waitpid(planner, nullptr, WNOHANG) == planner || kill(planner, 0) != 0) return ::testing::AssertionSuccess();
    usleep(10000);
  }
  kill(planner, SIGKILL);
  return ::testing::AssertionFailure() << "the planner outlived korvex";
}

const Yard kShortTrip = timed({.tracks = "ab", .trips = "ab"});

TEST(OutsidePlanner, StartsEachSubproblemWhereTheLastReplyEnded) {
  const Workspace workspace(task_of(kShortTrip));
  const Outcome outcome = ask_outside_planner(workspace, "");
  EXPECT_TRUE(EndsWithoutPlan(outcome, 0, "total subproblems = 2"));
  EXPECT_THAT(outcome.out, HasSubstr("stand-in fluent: PACE CART-A\n"));
  // The problem sets the pace to 2, so 42 must come from the reply to the first subproblem, which
  // also left the cart on b.
  EXPECT_THAT(outcome.out, HasSubstr("stand-in start: (ON CART-A B) value 42\n"));
  EXPECT_FALSE(std::filesystem::exists(workspace.path("espIPC")));

  const Outcome refused = ask_outside_planner(workspace, "no plan");
  EXPECT_TRUE(EndsWithoutPlan(refused, 0, "service res = 0"));
  EXPECT_THAT(refused.out, Not(HasSubstr("value 42")));
}

TEST(OutsidePlanner, EveryFaultEndsWithAMessageAndNoSocketFile) {
  const struct {
    const char* fault;
    const char* message;
    const char* program = KORVEX_STAND_IN;
  } cases[] = {
      {"", "is not set", ""},
      {"", "ended before it connected, with status 1", "/no/such/planner"},
      {"no connection", "ended before it connected"},
      {"short reply", "has ended, with status 0"},
      {"value count", "1001 as a count of values"},
      {"value index", "as the index of a value"},
      {"fact count", "as a count of facts"},
      {"fact name", "unknown fact"},
  };
  // All rows share this workspace, so a socket file left by one row would be in the way of the
  // next.
  const Workspace workspace(task_of(kShortTrip));
  for (const auto& row : cases) {
    EXPECT_TRUE(EndsWithoutPlan(ask_outside_planner(workspace, row.fault, row.program), 1, row.message)) << row.fault;
    EXPECT_FALSE(std::filesystem::exists(workspace.path("espIPC"))) << row.fault;
  }

  // A file already at that path stops the run at binding, and as korvex did not make it, it has to
  // be left as it was.
  workspace.write("espIPC", "not a socket");
  EXPECT_TRUE(EndsWithoutPlan(ask_outside_planner(workspace, ""), 1, "binding"));
  EXPECT_EQ(workspace.read("espIPC"), "not a socket");
}

// Once the stop request is sent every subproblem has its result, whatever the planner then does.
TEST(OutsidePlanner, OneThatDoesNotEndAfterTheStopRequestIsKilledAndTheRunFinishes) {
  const Workspace workspace(task_of(kShortTrip));
  const auto start = std::chrono::steady_clock::now();
  const Outcome outcome =
      ask_outside_planner(workspace, "hangs after the stop request", KORVEX_STAND_IN, {"-cputime", "5"});
  const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(EndsWithoutPlan(outcome, 0, "total subproblems = 2"));
  // Ending well below the limit of 5 shows that the planner is not waited for until the time runs
  // out.
  EXPECT_LE(taken.count(), 4);
  EXPECT_TRUE(PlannerEnds(workspace));
}

// Waiting takes no CPU time, so -cputime alone would never end the wait for a planner that has
// fallen silent: the wait has its own limit, the time left.
TEST(OutsidePlanner, OneThatFallsSilentOrEndsIsStoppedWithinTheTimeLeft) {
  // This has to agree with the "-cputime" value passed below. A silent planner must be given at
  // least half of the limit, while one that closes the connection or dies can be noticed at once,
  // hence the 0 in those rows.
  constexpr double kLimit = 1;
  const struct {
    const char* fault;
    const char* message;
    double least_seconds = 0.5 * kLimit;
  } cases[] = {
      {"hangs before connecting", "did not connect within"},
      {"hangs after connecting", "did not answer within"},
      {"hangs after the set-up", "did not answer within"},
      {"closes the connection", "has closed the connection", 0},
      {"dies", "has ended, with status 1", 0},
  };
  const Workspace workspace(task_of(kShortTrip));
  for (const auto& row : cases) {
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = ask_outside_planner(workspace, row.fault, KORVEX_STAND_IN, {"-cputime", "1"});
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(EndsWithoutPlan(outcome, 1, row.message)) << row.fault;
    EXPECT_GE(taken.count(), row.least_seconds) << row.fault;
    EXPECT_LE(taken.count(), kLimit + 3) << row.fault;
    EXPECT_FALSE(std::filesystem::exists(workspace.path("espIPC"))) << row.fault;
    EXPECT_TRUE(PlannerEnds(workspace)) << row.fault;
  }
}

TEST(OutsidePlanner, KorvexEndedBySignalLeavesNoSocketFileAndNoPlanner) {
  // Korvex inherits what is ignored, and a job started in the background ignores SIGINT.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
  const struct {
    const char* moment;
    int signal;
  } cases[] = {
      {"before connecting", SIGTERM},
      {"before connecting", SIGINT},
      {"before connecting", SIGHUP},
      {"after the set-up", SIGTERM},
  };
  const Workspace workspace(task_of(kShortTrip));
  for (const auto& row : cases) {
    setenv("STAND_IN_SIGNAL", std::to_string(row.signal).c_str(), 1);
    const std::string fault = std::string("signals ") + row.moment;
    const Outcome outcome = ask_outside_planner(workspace, fault, KORVEX_STAND_IN, {"-cputime", "5"});
    // The status is 128 plus the signal's number, as shells report it: 143 for SIGTERM, 130 for
    // SIGINT and 129 for SIGHUP.
    EXPECT_EQ(outcome.status, 128 + row.signal) << fault;
    EXPECT_FALSE(std::filesystem::exists(workspace.path("espIPC"))) << fault;
    EXPECT_TRUE(PlannerEnds(workspace)) << fault;
  }

  // As under nohup: the run goes on until the wait ends it.
  std::signal(SIGHUP, SIG_IGN);
  // An ignored signal stays ignored in a program started from here, so SIGHUP does not end korvex
  // and the run stops with the ordinary message about the wait.
  setenv("STAND_IN_SIGNAL", std::to_string(SIGHUP).c_str(), 1);
  const Outcome ignored =
      ask_outside_planner(workspace, "signals before connecting", KORVEX_STAND_IN, {"-cputime", "1"});
  EXPECT_TRUE(EndsWithoutPlan(ignored, 1, "did not connect within"));
  EXPECT_FALSE(std::filesystem::exists(workspace.path("espIPC")));
}

}  // namespace
}  // namespace korvex::testing
