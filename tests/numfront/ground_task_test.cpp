// Reachability, the final actions and the connectivity graph.
#include "harness/numeric_task.h"
#include "numfront/effect_timing.h"
#include "numsearch/successor.h"
#include "support/options.h"

namespace korvex::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Applies the named action to the initial state and returns the names of the facts that hold
// afterwards. It reads the global task, so ground_numeric has to run first. A failed application
// is reported with the action's name but does not stop the test.
Words facts_after(std::string_view op) {
  dis_State next;
  EXPECT_TRUE(dis_result_to_dest0(next, dis_ginitial_state, op_named(op))) << op;
  return fact_names(next.F);
}

// Strategies and models rely on these numbers.
TEST(GroundTask, NumbersWhatIsReachedInAFixedOrder) {
  // The seed is set before grounding because the facts draw their random numbers from it; the last
  // check of this test repeats the first draw.
  seed_given = true;
  seed = 7;
  ground_numeric(task_of(R"((:requirements :fluents)
      (:predicates (at ?x) (road ?x ?y) (lit) (seen ?x)) (:functions (stock ?x) (mark))
      (:action go :parameters (?x ?y) :precondition (and (at ?x) (road ?x ?y) (lit))
        :effect (and (at ?y) (not (at ?x)) (lit) (increase (stock ?y) 1)))
      (:action look :parameters (?x) :precondition (at ?x) :effect (and (seen ?x) (assign (mark) 1))))",
                         R"((:objects a b c d)
      (:init (at a) (lit) (road a b) (road b c) (road d a) (= (stock a) 1) (= (stock b) 2))
      (:goal (and (lit) (seen b))))"));

  // D is never reached, and GO B C would increase a fluent that has no value.
  EXPECT_THAT(all_op_names(), ElementsAre("LOOK C", "LOOK B", "LOOK A", "GO A B"));
  // C keeps its facts, and LOOK C its place among the actions, although GO B C is dropped.
  EXPECT_THAT(fact_names(std::vector{0, 1, 2, 3, 4, 5}),
              ElementsAre("(AT B)", "(SEEN A)", "(SEEN B)", "(AT C)", "(SEEN C)", "(AT A)"));
  // LIT holds at the start and no action deletes it, so it is always true and gets no number. For
  // the same reason it is missing from the goal and the start state below.
  EXPECT_EQ(fact_named("(LIT)"), -1);
  EXPECT_THAT(fact_names(saved_dis_gflogic_goal), ElementsAre("(SEEN B)"));
  EXPECT_THAT(fact_names(saved_start_state.F), ElementsAre("(AT A)"));
  EXPECT_THAT(dis_grelevant_fluents_name, ElementsAre("STOCK_B", "STOCK_A", "MARK"));
  // The flags follow the order of the names above. MARK has no initial value and is defined only
  // once a LOOK assigns it.
  EXPECT_THAT(saved_start_state.f_D, ElementsAre(true, true, false));
  EXPECT_EQ(find_relevant_fact(grelevant_facts[3]), 3);

  // Seeding again with the same value makes the next draw the first of the sequence, which has to
  // be the one that fact 0 received.
  srandom(7);
  EXPECT_EQ(dis_gft_conn[0].rand, random() % 1000000);
}

TEST(GroundTask, DecidesStaticEffectConditionsOverParameters) {
  // No action changes link, so each condition can be settled while grounding. For FIRE A, y = b is
  // linked and gets hit, y = c is not linked and gets missed, and y = a fails both because it is
  // equal to x.
  ground_numeric(task_of(R"((:requirements :adl) (:predicates (link ?x ?y) (hit ?x) (missed ?x))
      (:action fire :parameters (?x) :effect (and (forall (?y) (when (link ?x ?y) (hit ?y)))
        (forall (?y) (when (and (not (link ?x ?y)) (not (= ?x ?y))) (missed ?y))))))",
                         "(:objects a b c) (:init (link a b)) (:goal (hit b))"));
  EXPECT_THAT(facts_after("FIRE A"), UnorderedElementsAre("(HIT B)", "(MISSED C)"));
  // With the conditions settled, the remaining effects are unconditional.
  EXPECT_FALSE(dis_gconditional_effects);
}

TEST(GroundTask, AnAddWinsOverADeleteAndLeavesTheTwinFalse) {
  // FINISH needs p to be false, which gives p a twin fact, dis_NOT-P, that must hold exactly when
  // p does not. Nothing asks for the negation of q, so q has no twin.
  ground_numeric(task_of(R"((:requirements :adl) (:predicates (p) (q) (done))
      (:action same :parameters () :effect (and (p) (not (p)) (not (q))))
      (:action sibling :parameters () :precondition (p) :effect (and (p) (when (q) (not (p)))))
      (:action finish :parameters () :precondition (not (p)) :effect (done))
      (:action clear :parameters () :effect (not (p))))",
                         "(:init (p) (q)) (:goal (done))"));
  EXPECT_THAT(facts_after("SAME"), ElementsAre("(P)"));
  // Both effects fire here, since q holds at the start: the plain one adds p and the conditional
  // one deletes it. The add has to win across effects of one action, not just within a single
  // effect.
  EXPECT_THAT(facts_after("SIBLING"), UnorderedElementsAre("(P)", "(Q)"));
  EXPECT_THAT(facts_after("CLEAR"), UnorderedElementsAre("(dis_NOT-P)", "(Q)"));
}

TEST(GroundTask, LinksEffectsAndDropsThoseThatCannotHelp) {
  ground_numeric(task_of(R"((:requirements :adl :fluents) (:predicates (p) (q) (r)) (:functions (f) (g))
      (:action spoil :parameters () :effect (and (not (p)) (increase (f) 0)))
      (:action small :parameters () :effect (and (increase (f) 1) (increase (g) 1)))
      (:action copy :parameters () :effect (assign (f) (+ (g) 4)))
      (:action big :parameters () :precondition (and (p) (>= (f) 3))
        :effect (and (p) (q) (increase (f) 5) (when (> (f) 3) (r)))))",
                         "(:init (p) (= (f) 0) (= (g) 0)) (:goal (and (r) (>= (f) 10) (>= (f) 8)))"));
  // Deleting p and increasing f by 0 achieve nothing, so SPOIL keeps no effect, and p is left
  // without a deleter.
  EXPECT_THAT(gop_conn[op_named("SPOIL")].E, IsEmpty());
  EXPECT_THAT(dis_gft_conn[fact_named("(P)")].D, IsEmpty());

  const int f = fluent_named("F");
  // Only the conditional effect of BIG adds r and only its plain effect adds q, so the two facts
  // identify the two effects.
  const int conditional = dis_gft_conn[fact_named("(R)")].A.at(0);
  const int plain = dis_gft_conn[fact_named("(Q)")].A.at(0);
  // BIG also adds p, but it needs p already, so that add is left out.
  EXPECT_THAT(fact_names(dis_gef_conn[plain].A), ElementsAre("(Q)"));
  // The condition f > 3 covers the precondition f >= 3, and just the stricter one is kept.
  EXPECT_THAT(dis_gef_conn[conditional].f_PC, ElementsAre(NumericCondition{Comparator::Greater, f, 3}));
  // Whenever the conditional effect fires, the plain one fires too; the reverse does not hold, so
  // the link runs one way.
  EXPECT_THAT(dis_gef_conn[conditional].I, ElementsAre(plain));
  EXPECT_THAT(dis_gef_conn[plain].I, IsEmpty());

  // Of f >= 10 and f >= 8 the stronger bound remains.
  EXPECT_THAT(dis_gfnumeric_goal, ElementsAre(NumericCondition{Comparator::GreaterEqual, f, 10}));
  // The increase by 5 from BIG comes before the increase by 1 from SMALL.
  EXPECT_EQ(dis_gfl_conn[f].IN.at(0).c, 5);
  // COPY sets f to g + 4, so reaching f >= 10 that way takes g >= 6.
  EXPECT_EQ(dis_gfl_conn[fluent_named("G")].need_c, 6);
}

TEST(GroundTask, GivesADisjunctiveGoalOneNamelessActionForEachDisjunct) {
  ground_numeric(task_of(R"((:requirements :adl :fluents) (:predicates (p) (q)) (:functions (f))
      (:action a :parameters () :effect (and (p) (q) (increase (f) 1))))",
                         "(:init (= (f) 0)) (:goal (or (p) (and (q) (> (f) 2))))"));
  EXPECT_THAT(all_op_names(), ElementsAre("REACH-GOAL", "REACH-GOAL", "A"));
  EXPECT_THAT(fact_names(dis_gflogic_goal), ElementsAre("GOAL-REACHED"));
  // Only the disjunct with f > 2 has a numeric condition. The sum checks this without fixing which
  // of the two effects belongs to which disjunct.
  EXPECT_EQ(dis_gef_conn[0].f_PC.size() + dis_gef_conn[1].f_PC.size(), 1U);
  EXPECT_EQ(dis_gef_conn[0].duration, 0);
  EXPECT_FALSE(dis_gef_conn[0].rule);
}

TEST(GroundTask, KeepsDurationsAndTheMomentsThatTheGraphLeavesOut) {
  ground_numeric(task_of(R"((:requirements :durative-actions :fluents) (:constants home)
      (:predicates (lit) (free) (fuel) (done)) (:functions (way ?x ?y) (load))
      (:durative-action burn :parameters () :duration (= ?duration 5)
        :condition (and (at start (free)) (at start (fuel)) (at end (fuel)))
        :effect (and (at start (lit)) (at end (not (lit))) (at start (not (free))) (at end (free))))
      (:durative-action walk :parameters (?x) :duration (= ?duration (way home ?x)) :condition (over all (lit))
        :effect (and (at end (done)) (at end (increase (load) 1))))
      (:durative-action crawl :parameters (?x) :duration (= ?duration (* 2 (way home ?x))) :condition (at start (free))
        :effect (and (at end (done)) (at end (not (fuel)))))
      (:durative-action rest :parameters () :duration (= ?duration (+ 1 (load))) :condition (at start (free))
        :effect (at end (done))))",
                         "(:objects a) (:init (free) (fuel) (= (way home a) 3) (= (load) 0)) (:goal (done))"));
  EXPECT_EQ(first_effect_of("BURN").duration, 5);
  EXPECT_EQ(first_effect_of("WALK A").duration, 3);
  // Twice the way of 3 from home to a.
  EXPECT_EQ(first_effect_of("CRAWL A").duration, 6);
  // The duration 1 + load changes as WALK increases load, so there is no constant to store and the
  // field stays 0.
  EXPECT_EQ(first_effect_of("REST").duration, 0);
  // There is no value for the way from home to home, so this action has no duration and is not
  // created.
  EXPECT_EQ(op_named("WALK HOME"), -1);

  // Looks at the first effect of the action and returns the moments as bits, so that one item can
  // be needed at several of them.
  const auto moments = [](std::string_view op, Use use, int item) {
    return moments_of(gop_conn[op_named(op)].E[0], use, item);
  };
  // BURN adds and deletes both lit and free, at opposite ends. Without time the adds win and no
  // delete is left in the graph, so only the moments below still tell when each fact is lost.
  EXPECT_THAT(first_effect_of("BURN").D, IsEmpty());
  EXPECT_EQ(moments("BURN", Use::Needs, fact_named("(FREE)")), kAtStart);
  EXPECT_EQ(moments("BURN", Use::Needs, fact_named("(FUEL)")), kAtStart | kAtEnd);
  EXPECT_EQ(moments("BURN", Use::Adds, fact_named("(FREE)")), kAtEnd);
  EXPECT_EQ(moments("BURN", Use::Adds, fact_named("(LIT)")), kAtStart);
  EXPECT_EQ(moments("BURN", Use::Deletes, fact_named("(LIT)")), kAtEnd);
  // A condition over all sets its own bit and neither the start nor the end bit.
  EXPECT_EQ(moments("WALK A", Use::Needs, fact_named("(LIT)")), kOverAll);
  EXPECT_EQ(moments("WALK A", Use::Increases, fluent_named("LOAD")), kAtEnd);
  // The fluent in the duration counts as read when the action starts.
  EXPECT_EQ(moments("REST", Use::Reads, fluent_named("LOAD")), kAtStart);
}

TEST(GroundTask, EndsTheRunOnWhatItCannotGround) {
  // A task that grounds as it stands; each case below replaces one piece of its problem. LOSE
  // needs the very fact that it adds, so never cannot be reached, and unset has no initial value
  // and no action that assigns one. Both f and g are increased by A, so their product cannot be
  // reduced to a constant times a fluent.
  const Task task = task_of(R"((:requirements :adl :fluents :derived-predicates)
      (:predicates (p) (q) (never) (shown)) (:functions (f) (g) (unset))
      (:derived (shown) (q))
      (:action lose :parameters () :precondition (never) :effect (never))
      (:action a :parameters () :effect (and (p) (q) (increase (f) 1) (increase (g) 1))))",
                            "(:init (= (f) 0) (= (g) 1)) (:goal (and (p)))");
  const struct {
    const char *from, *to, *message;
  } cases[] = {
      {"(= (f) 0)", "(= (f) 0) (= (f) 2)", "fluent (F) defined twice in initial state!"},
      {"(p)", "(never)", "goal can be simplified to dis_FALSE"},
      {"(p)", "(> (f) (f))", "goal can be simplified to dis_FALSE"},
      {"(p)", "(> (unset) 0)", "goal accesses a fluent that will never have a defined value"},
      {"(p)", "(> (/ (f) 0) 1)", "division by zero in goal"},
      {"(p)", "(> (* (f) (g)) 1)", "This is not a linear task!"},
      {"(p)", "(< (total-time) 9)", "total-time may be used in the metric only"},
  };
  for (const auto& [from, to, message] : cases) {
    EXPECT_TRUE(EndsWithoutPlan(solve({task.domain, replaced(task.problem, from, to)}), 1, message)) << to;
  }
}

}  // namespace
}  // namespace korvex::testing
