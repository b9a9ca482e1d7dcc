// Takes small tasks from their text to the action templates, in either dialect.
#include <unistd.h>

#include "frontend/integer_coding.h"
#include "harness/run_korvex.h"
#include "numfront/integer_coding.h"
#include "pddl/adl_form.h"
#include "pddl/grounding/initial_state.h"
#include "pddl/grounding/templates.h"
#include "pddl/names.h"
#include "pddl/parser/parser.h"
#include "support/brel.h"
#include "support/fatal.h"
#include "support/options.h"

namespace korvex::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

void load(const Task& task, Dialect dialect) {
  // The domain is loaded before the problem, and the workspace that gives both paths lives until
  // the second load has returned.
  const Workspace workspace(task);
  load_ops_file(workspace.path("domain.pddl"), dialect);
  load_fct_file(workspace.path("problem.pddl"), dialect);
}

// Runs the stages from text to templates and leaves the results in globals for the test to read.
// The function returns void because ASSERT_TRUE needs that; a failed assertion leaves this
// function, not the test that called it.
void ground(const Task& task, Dialect dialect = Dialect::Numeric) {
  // The flag is global, so it is set on each call, or a numeric test would inherit the value of a
  // first road test. It also picks the encoder below.
  Brel.dis_road = dialect == Dialect::Numeric;
  load(task, dialect);
  transfer_PlDP_PlOperator();
  build_orig_constant_list(dialect);
  ASSERT_TRUE(make_adl_domain(dialect));
  Brel.dis_road ? dis_encode_domain_in_integers() : encode_domain_in_integers();
  do_inertia_preprocessing_step_1();
  normalize_all_wffs();
  translate_negative_preconds();
  split_domain();
  build_easy_action_templates();
  build_hard_action_templates();
}

// Rooms A, B and C, of which A and B are halls, and a type without objects.
Task rooms(const std::string& actions, const std::string& init = "", const std::string& goal = "(done)") {
  // Other tests cut into these texts with replaced(), at "c - room", "(in ?r - room)" and
  // "(:objects", so those pieces must keep their wording. The default goal is within reach of
  // FINISH, which has no precondition.
  return {
      R"((define (domain rooms) (:requirements :typing :fluents :durative-actions)
      (:types hall - room room ghost)
      (:predicates (done) (in ?r - room) (lit ?r - room) (wide ?r - room) (door ?x ?y - room) (near ?x ?y - room)
                   (haunts ?g - ghost))
      (:functions (size ?r - room) (gap ?x ?y - room) (heat))
      (:action finish :parameters () :effect (done)))" +
          actions + ")",
      "(define (problem p) (:domain rooms) (:objects a b - hall c - room) (:init " + init + ") (:goal " + goal + "))"};
}

std::string text_of(const std::vector<TimedFact>& atoms, const char* sign, Binding binding) {
  std::string text;
  for (const auto& [fact, when] : atoms) {
    text += sign + fact_string(instantiated(fact, binding));
    // Moments are bits that add up: in the STAY test below, over all shows as @2, at end as @4,
    // and start together with end as @5.
    if (when != kAtStart) text += '@' + std::to_string(when);
  }
  return text;
}

// "NAME ARG: PRECONDITION | ?CONDITION +ADD -DELETE | ...", with "@moments" unless they are the start.
template <class Body>
std::string text_of(const Body& body, Binding binding) {
  // Easy operators and pseudo actions both offer op, preconds and effects, so one body serves the
  // two kinds. Each effect opens with its own bar, so counting bars counts effects.
  std::string text = body.op->name;
  for (const int object : binding) text += ' ' + gconstants[object];
  text += ':' + text_of(body.preconds.facts, " ", binding);
  for (const NormEffect& effect : body.effects) {
    text += " |" + text_of(effect.conditions.facts, " ?", binding) + text_of(effect.adds, " +", binding) +
            text_of(effect.dels, " -", binding);
  }
  return text;
}

// The easy templates of an operator, then its hard ones.
Words templates_of(std::string_view name) {
  Words texts;
  for (const EasyTemplate& easy : geasy_templates) texts.push_back(text_of(*easy.op, easy.inst_table));
  for (const PseudoAction& hard : ghard_templates) texts.push_back(text_of(hard, hard.inst_table));
  // The name is matched as a prefix: an empty one keeps every template, and "WALK" would also keep
  // an operator called WALKER.
  std::erase_if(texts, [&](const std::string& text) { return !text.starts_with(name); });
  return texts;
}

// Cuts each text at its first colon, which leaves the operator and its arguments, such as "LOOP
// C". text_of() puts a colon after the arguments, so there is one to find.
Words heads_of(std::string_view name) {
  Words heads = templates_of(name);
  for (std::string& text : heads) text.resize(text.find(':'));
  return heads;
}

template <class Entry>
Words names_of(const std::vector<Entry>& entries) {
  Words names;
  for (const Entry& entry : entries) names.push_back(entry.name);
  return names;
}

Words texts_of(const std::vector<Fact>& facts) {
  Words texts;
  for (const Fact& fact : facts) texts.push_back(dis_fact_string(fact));
  return texts;
}

// LIT is both asked for in negated form and added, which brings in a complementary NOT-LIT
// predicate that the effects keep in step with LIT. No action changes DOOR, so it selects the
// bindings and then drops out of the templates.
constexpr const char* kWalk = R"((:action walk :parameters (?x ?y - room)
    :precondition (and (in ?x) (door ?x ?y) (not (lit ?y))) :effect (and (not (in ?x)) (in ?y) (lit ?y))))";

TEST(Grounding, NumbersANumericTaskInTheOrderThatTheStrategiesExpect) {
  ground(rooms(kWalk, "(in a) (door a b) (lit a) (door b c) (in a) (door a b)"));

  // Constants are numbered in reverse order of declaration, and so are the declared predicates and
  // functions after the built-in ones. Later expectations on the order of templates and atoms
  // follow from this.
  EXPECT_THAT(gconstants, ElementsAre("C", "B", "A"));
  EXPECT_THAT(names_of(gtypes), ElementsAre("ARTFICIAL-dis_ALL-OBJECTS", "OBJECT", "ROOM", "HALL", "GHOST", "", ""));
  EXPECT_THAT(names_of(gpredicates),
              ElementsAre("=", "HAUNTS", "NEAR", "DOOR", "WIDE", "LIT", "IN", "DONE", "dis_NOT-LIT"));
  EXPECT_THAT(names_of(gfunctions), ElementsAre("TOTAL-TIME", "?DURATIONDURATION", "HEAT", "GAP", "SIZE"));
  // The doubled (in a) is kept once, and the DOOR facts are absent because nothing changes them. A
  // is lit, so just B and C receive the complementary atom.
  EXPECT_THAT(texts_of(ginitial), ElementsAre("(dis_NOT-LIT B)", "(dis_NOT-LIT C)", "(LIT A)", "(IN A)"));
  EXPECT_THAT(templates_of(""),
              ElementsAre("FINISH: | +DONE()", "WALK B C: dis_NOT-LIT(C) IN(B) | +LIT(C) +IN(C) -dis_NOT-LIT(C) -IN(B)",
                          "WALK A B: dis_NOT-LIT(B) IN(A) | +LIT(B) +IN(B) -dis_NOT-LIT(B) -IN(A)"));
}

TEST(Grounding, NumbersAFirstRoadTaskWithItsOwnBuiltIns) {
  ground(rooms(kWalk, "(door a b) (= (heat) (* 2 3))"), Dialect::First);

  EXPECT_EQ(gtypes.front().name, "OBJECT");
  EXPECT_EQ(gpredicates.front().name, "DUMMYPRED");
  EXPECT_THAT(names_of(gfunctions),
              ElementsAre("DUMMY_VAR", "INTERNAL-TOTAL-COST", "TOTAL-TIME", "HEAT", "GAP", "SIZE"));
  // The initial value is an expression that is worked out on the way: (* 2 3) is stored as 6.
  EXPECT_EQ(gfull_fluents_initial.at(0).value, 6);
  // On this road the complement is called NOT-LIT, without the prefix that the numeric road puts
  // before it.
  EXPECT_THAT(templates_of("WALK"), ElementsAre("WALK A B: NOT-LIT(B) IN(A) | +LIT(B) +IN(B) -NOT-LIT(B) -IN(A)"));
}

TEST(Grounding, StaticAtomsBindVariablesConsistentlyAndWithinTheirTypes) {
  ground(rooms(R"(
      (:action loop :parameters (?x - room) :precondition (door ?x ?x) :effect (in ?x))
      (:action apart :parameters (?x - hall ?y - room) :precondition (and (not (door ?x ?y)) (not (= ?x ?y)))
         :effect (in ?y))
      (:action flood :parameters () :effect (forall (?x ?y - hall) (when (door ?x ?y) (lit ?y))))
      (:action measure :parameters () :effect (forall (?x - room) (when (> (size ?x) 1) (lit ?x))))
      (:action spook :parameters (?g - ghost) :precondition (haunts ?g) :effect (done)))",
               "(door a b) (door c c) (door a c) (= (size a) 1) (= (size b) 2) (= (size c) 0)"));

  // Both arguments are the same variable, so of the three doors only C to C matches.
  EXPECT_THAT(heads_of("LOOP"), ElementsAre("LOOP C"));
  // A has doors to B and C and equals itself, which leaves it no partner. B has no door of its
  // own, so it pairs with A and C but not with B.
  EXPECT_THAT(heads_of("APART"), ElementsAre("APART B A", "APART B C"));
  // The quantifier ranges over halls: the door from A to B counts, while those leading to C do
  // not. The static condition is settled here and leaves no trace in the effect.
  EXPECT_THAT(templates_of("FLOOD"), ElementsAre("FLOOD: | +LIT(B)"));
  // No action changes SIZE, so the comparison is decided from the initial values 1, 2 and 0, and B
  // alone exceeds 1.
  EXPECT_THAT(templates_of("MEASURE"), ElementsAre("MEASURE: | +LIT(B)"));
  // There is no object of type GHOST, so the parameter has nothing to be bound to.
  EXPECT_THAT(heads_of("SPOOK"), ElementsAre());
}

TEST(Grounding, UnaryStaticPreconditionsBecomeTypes) {
  ground(
      rooms("(:action air :parameters (?x - room) :precondition (wide ?x) :effect (lit ?x))"
            "(:action dance :parameters (?x - hall) :precondition (wide ?x) :effect (in ?x))",
            "(wide a) (wide c)"));

  EXPECT_THAT(heads_of("AIR"), ElementsAre("AIR C", "AIR A"));
  // A and C are wide but C is no hall, so the parameter of DANCE ranges over A alone. The last
  // type in the table holds exactly that intersection.
  EXPECT_THAT(heads_of("DANCE"), ElementsAre("DANCE A"));
  EXPECT_THAT(gtypes.back().consts, ElementsAre(position_in_constants_table("A")));
}

TEST(Grounding, FirstRoadTemplatesRespectEqualities) {
  ground(rooms(R"(
      (:action same :parameters (?x ?y - hall) :precondition (= ?x ?y) :effect (in ?y))
      (:action other :parameters (?x ?y - hall) :precondition (not (= ?x ?y)) :effect (in ?y))
      (:action fixed :parameters (?x - room) :precondition (= ?x c) :effect (in ?x))
      (:action never :parameters (?x - room) :precondition (and (= ?x c) (= ?x a)) :effect (in ?x))
      (:action hard :parameters (?x ?y - hall) :precondition (and (done) (or (in ?x) (in ?y))) :effect (done)))"),
         Dialect::First);

  EXPECT_THAT(templates_of("SAME"), ElementsAre("SAME A A: | +IN(A)", "SAME B B: | +IN(B)"));
  EXPECT_THAT(heads_of("OTHER"), ElementsAre("OTHER A B", "OTHER B A"));
  EXPECT_THAT(heads_of("FIXED"), ElementsAre("FIXED C"));
  // No room can equal C and A at once, so no template remains.
  EXPECT_THAT(heads_of("NEVER"), ElementsAre());
  // The disjunction makes this a hard operator, with one template for each of its two disjuncts.
  // The expected bindings pair two different halls; A with A and B with B are not among them.
  EXPECT_THAT(heads_of("HARD"), ElementsAre("HARD A B", "HARD A B", "HARD B A", "HARD B A"));
}

TEST(Grounding, HardOperatorsGiveOneTemplateForEachDisjunctOfEachBinding) {
  ground(rooms(std::string(kWalk) + R"((:action check :parameters (?x ?unused - room)
      :precondition (and (near ?x ?x) (or (done) (forall (?y - room) (imply (door ?x ?y) (in ?y)))))
      :effect (forall (?y - room) (when (and (door ?x ?y) (or (done) (in ?x))) (in ?y)))))",
               "(near a a) (near c c) (near b a) (door a b) (door b c)"));

  // NEAR holds of a room and itself for A and C. From A the one door leads to B, so the forall
  // shrinks to IN(B) and the conditional effect splits in two, one for each disjunct. C has no
  // door, so its precondition is true and its effects vanish. The variable ?unused occurs nowhere
  // and receives a single value, the first constant C, instead of three.
  EXPECT_THAT(templates_of("CHECK"), ElementsAre("CHECK A C: IN(B) | ?DONE() +IN(B) | ?IN(A) +IN(B)",
                                                 "CHECK A C: DONE() | ?DONE() +IN(B) | ?IN(A) +IN(B)", "CHECK C C:"));
}

TEST(Grounding, WideQuantifiersKeepTheMembersThatMatterInOrder) {
  const Task task = rooms(std::string(kWalk) + R"((:action guard :parameters (?x ?z - hall)
      :precondition (forall (?y - room) (imply (and (door ?x ?y) (not (= ?y ?z))) (in ?y))) :effect (done)))",
                          "(door a b) (door a e) (door a k) (door b a)");
  // Eleven rooms stand behind the quantifier, of which at most three matter to any binding.
  ground({task.domain, replaced(task.problem, "c - room", "c d e f g h i j k - room")});

  // ?x picks the doors and ?z strikes one target out. From A the doors lead to B, E and K, so with
  // ?z = B just K and E remain, in the order of the constants' numbers. From B the one door leads
  // to A, so with ?z = A nothing is left to require.
  EXPECT_THAT(templates_of("GUARD"),
              ElementsAre("GUARD A A: IN(K) IN(E) IN(B) | +DONE()", "GUARD A B: IN(K) IN(E) | +DONE()",
                          "GUARD B A: | +DONE()", "GUARD B B: IN(A) | +DONE()"));
}

TEST(Grounding, RulesAreGroundedOnlyWhereAConditionCanAsk) {
  ground(rooms(R"((:derived (near ?x ?y - room)
                     (and (done) (or (door ?x ?y) (exists (?z - room) (and (near ?x ?z) (door ?z ?y)))))))",
               "(door a b) (door b c)", "(near a c)"));

  // The goal asks for NEAR A C, which goes through the door from B to C and so asks for NEAR A B
  // in turn. NEAR B C would follow from a door too, but no condition asks for it, so it gets no
  // template.
  EXPECT_THAT(heads_of("deripred"), UnorderedElementsAre("deripred-1>NEAR A B", "deripred-1>NEAR A C"));
}

TEST(Grounding, TimingMarksSurviveMergingTwinsAndMultiplyingOut) {
  ground(rooms(R"(
      (:durative-action stay :parameters (?x - room) :duration (= ?duration (gap ?x c))
         :condition (and (at start (in ?x)) (at end (in ?x)) (over all (not (lit ?x))) (at start (wide ?x)))
         :effect (and (at start (lit ?x)) (at end (not (lit ?x))) (at end (in ?x))))
      (:durative-action peek :parameters () :duration (= ?duration 2.5)
         :condition (and (at start (in a)) (over all (or (done) (in b)))) :effect (at end (done))))",
               "(wide a)"));

  EXPECT_THAT(
      templates_of("STAY"),
      ElementsAre("STAY A: dis_NOT-LIT(A)@2 IN(A)@5 | +IN(A)@4 +dis_NOT-LIT(A)@4 +LIT(A) -LIT(A)@4 -dis_NOT-LIT(A)"));
  EXPECT_THAT(templates_of("PEEK"),
              UnorderedElementsAre("PEEK: DONE()@2 IN(A) | +DONE()@4", "PEEK: IN(B)@2 IN(A) | +DONE()@4"));
  // Durations are kept apart from the templates. The assertion guards the indexing below: PEEK has
  // the constant 2.5, while the duration of STAY remains a function of its first parameter, x0.
  ASSERT_THAT(names_of(table), ElementsAre("PEEK", "STAY"));
  EXPECT_EQ(table[0].value, 2.5);
  EXPECT_EQ(fluent_string(table[1].fluent.value()), "(GAP x0 C)");
}

TEST(Grounding, TheGoalEndsInDisjunctiveNormalForm) {
  ground(rooms("(:action warm :parameters () :effect (increase (heat) 1))", "(= (size a) 2)",
               "(and (done) (not (= (heat) (size a))) (forall (?g - ghost) (haunts ?g)))"));

  // SIZE of A never changes and becomes the number 2, while WARM changes HEAT, so that comparison
  // must stay. Its negated equality splits into greater and less, hence two disjuncts. The forall
  // over the empty type GHOST is true and disappears.
  std::vector<Comparator> comparators;
  for (const WffNode& disjunct : disjuncts_of(ggoal)) {
    const Conjunction conjunction = make_conjunction(disjunct);
    EXPECT_EQ(text_of(conjunction.facts, "", {}), "DONE()");
    EXPECT_EQ(conjunction.comparisons.at(0).comparison.rh.value, 2);
    comparators.push_back(conjunction.comparisons.at(0).comparison.comp);
  }
  EXPECT_THAT(comparators, ElementsAre(Comparator::Greater, Comparator::Less));
}

// The conjunctions of the goal's normal form, each as " ATOM ATOM".
Words goal_disjuncts() {
  Words texts;
  // The goal has no free variables, so an empty binding is enough to print its atoms.
  for (const WffNode& disjunct : disjuncts_of(ggoal))
    texts.push_back(text_of(make_conjunction(disjunct).facts, " ", {}));
  return texts;
}

struct Absorption {
  const char* goal;
  Words disjuncts;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. A failure then shows the goal instead of raw bytes.
void PrintTo(const Absorption& absorption, std::ostream* out) { *out << absorption.goal; }

class GoalAbsorption : public ::testing::TestWithParam<Absorption> {};

TEST_P(GoalAbsorption, KeepsTheConjunctionsThatHoldNoOtherOne) {
  // WALK is included because it changes IN and LIT; the goal's atoms would otherwise be static
  // facts.
  ground(rooms(kWalk, "", GetParam().goal));

  EXPECT_THAT(goal_disjuncts(), ::testing::ElementsAreArray(GetParam().disjuncts));
}

// In the second case multiplying out gives IN(A), IN(A) LIT(B), LIT(A) IN(A) and LIT(A) LIT(B);
// the middle two contain IN(A) and are dropped. In the third the mixed pairs fall away in the same
// manner. The fourth keeps both conjunctions, since IN(A) and its complement are different atoms,
// and in the last none contains another, so all four stay.
INSTANTIATE_TEST_SUITE_P(
    Grounding, GoalAbsorption,
    ::testing::Values(Absorption{"(or (in a) (and (lit b) (in a)) (and (lit b) (in c)))", {" IN(C) LIT(B)", " IN(A)"}},
                      Absorption{"(and (or (in a) (lit a)) (or (in a) (lit b)))", {" IN(A)", " LIT(A) LIT(B)"}},
                      Absorption{"(and (or (in a) (lit a)) (or (lit a) (in a)))", {" LIT(A)", " IN(A)"}},
                      Absorption{"(or (in a) (and (not (in a)) (lit b)))", {" LIT(B) dis_NOT-IN(A)", " IN(A)"}},
                      Absorption{"(and (or (in a) (lit a)) (or (in b) (lit b)))",
                                 {" IN(A) IN(B)", " LIT(A) IN(B)", " IN(A) LIT(B)", " LIT(A) LIT(B)"}}));

// Multiplied out in full, each of these would be 2^24 conjunctions.
TEST(Grounding, QuantifiedDisjunctionsStayTwoConjunctionsOverManyObjects) {
  const Task task = rooms(std::string(kWalk) + R"((:action check :parameters ()
      :precondition (forall (?y - room) (or (done) (in ?y)))
      :effect (and (wide a) (when (forall (?y - room) (or (done) (lit ?y))) (wide b)))))",
                          "", "(and (wide a) (forall (?y - room) (or (done) (in ?y))))");
  std::string rooms = "c";
  // With A, B and C these make 24 rooms, so each forall is a conjunction of 24 two-way
  // disjunctions. Absorption leaves DONE alone, or the other atom for every room.
  for (int i = 0; i < 21; ++i) rooms += " r" + std::to_string(i);
  ground({task.domain, replaced(task.problem, "c - room", rooms + " - room")});

  const Words templates = templates_of("CHECK");
  ASSERT_EQ(templates.size(), 2U);
  EXPECT_THAT(templates[1], ::testing::StartsWith("CHECK: DONE() | ?DONE() +WIDE(B) | ?LIT("));
  // Two bars belong to the disjuncts of the when condition and the third to the unconditional
  // WIDE(A).
  EXPECT_EQ(std::ranges::count(templates[0], '|'), 3);
  EXPECT_EQ(goal_disjuncts().size(), 2U);
}

struct Refusal {
  std::string actions;
  std::string init;
  std::string goal;
  std::string message;
  // Stands last with a default, so that a row names a dialect only where it needs the first road.
  Dialect dialect = Dialect::Numeric;
};

std::string action(const std::string& parameters, const std::string& precondition,
                   const std::string& effect = "(done)") {
  return "(:action act :parameters (" + parameters + ") :precondition " + precondition + " :effect " + effect + ")";
}

void expect_refusal(const Task& task, Dialect dialect, const std::string& message) {
  const auto ground_aloud = [&] {
    // A death test matches the child's standard error alone, so standard output is sent there as
    // well and the message is found on either stream. This happens inside the child and leaves the
    // test's own output as it was.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    ground(task, dialect);
  };
  EXPECT_EXIT(ground_aloud(), ::testing::ExitedWithCode(1), HasSubstr(message));
}

TEST(Grounding, RefusesWhatCannotBeCoded) {
  // These parameters use up the limit of 15 variables, so the quantified ?p in the row below is
  // the one too many.
  const std::string fifteen = "?a ?b ?c ?d ?e ?f ?g ?h ?i ?j ?k ?l ?m ?n ?o - hall";
  const Refusal refusals[] = {
      {action("", "(dark)"), "", "(done)", "undeclared predicate DARK used in domain definition"},
      {action("", "(> (cold) 1)"), "", "(done)", "undeclared function COLD used in domain definition"},
      {action("", "(in ?x)"), "", "(done)", "undeclared variable ?X in literal IN."},
      {action("", "(> (size z) 1)"), "", "(done)", "unknown constant Z in function SIZE."},
      {action("?x", "(haunts ?x)"), "", "(done)", "type of var ?X does not match type of arg 0 of predicate HAUNTS"},
      {action(fifteen, "(exists (?p - room) (in ?p))"), "", "(done)", "increase dis_MAX_VARS (currently 15)"},
      {action("?x - room", "(done)", "(= ?x ?x)"), "", "(done)", "equality in effect!"},
      {"", "(haunts a)", "(done)", "type mismatch: constant A as arg 0 of HAUNTS."},
      {"", "(in a b)", "(done)", "predicate IN is declared to have 1 (not 2) arguments."},
      {"", "", "(and (done) (not (done)))", "\nnormalize qet: goal can be simplified to dis_FALSE."},
      {"", "", "(exists (?g - ghost) (haunts ?g))", "\nqet: goal can be simplified to FALSE.", Dialect::First},
      {"(:derived (done) (or (in a) (in b)))", "", "(done)", "Not implemented", Dialect::First},
  };
  for (const auto& [actions, init, goal, message, dialect] : refusals) {
    expect_refusal(rooms(actions, init, goal), dialect, message);
  }
}

TEST(Grounding, RefusesFaultyDeclarationsAndTooManyObjects) {
  const Task task = rooms("");
  const auto declaring = [&](const char* text) {
    return Task{replaced(task.domain, "(in ?r - room)", text), task.problem};
  };
  // The new text takes the place of the declaration of IN, so LIT is now declared twice. In the
  // next call the misspelt type ROM stands on the third line of the domain text, which the message
  // must report.
  expect_refusal(declaring("(lit ?r - room)"), Dialect::Numeric, "predicate LIT declared twice!");
  expect_refusal(declaring("(in ?r - rom)"), Dialect::Numeric, "domain.pddl: line 3: undeclared type ROM");

  std::string crowd = "(:objects";
  // Together with A, B and C these are 2001 objects, one more than the limit. They are inserted
  // before "a b - hall" and so are halls themselves.
  for (int i = 0; i < 1998; ++i) crowd += " o" + std::to_string(i);
  expect_refusal({task.domain, replaced(task.problem, "(:objects", crowd)}, Dialect::First,
                 "too many constants! increase MAX_CONSTANTS (currently 2000)");
}

TEST(Grounding, EachDisplayLevelShowsItsStage) {
  // WALK gives an easy template and the disjunction in ACT a hard one, so the dumps of both kinds
  // have something to show. WIDE is static and holds for C alone, which is why ACT appears with x0
  // = C.
  const Task task = rooms(kWalk + action("?x - room", "(and (wide ?x) (or (done) (exists (?y - hall) (lit ?y))))"),
                          "(door a b) (wide c)");
  const std::pair<int, const char*> dumps[] = {
      {103, "\n  3 --> DOOR: ROOM ROOM "},
      {104, "EX  x1 (?Y) : HALL\n"},
      {105, "LIT:  is ADDED, NOT DELETED"},
      {106, "UNARY INERTIA TYPE (WIDE) 0 "},
      {108, "NOT-LIT(x1) - translation NOT\n"},
      {109, "Operator WALK, normalized form"},
      {114, "operator WALK:-----------\ninst: x0 = A, x1 = B"},
      {116, "Operator ACT, mixed form--------------\n\nx0 = C of type ROOM"},
      {117, "Pseudo Action ACT"},
      {667, "effect son connective 41\n"},
  };
  for (const auto& [level, text] : dumps) {
    // Set in the parent before the child starts, so the child sees this level from its first stage
    // on.
    gcmd_line.display_info = level;
    const auto ground_and_end = [&] {
      dup2(STDERR_FILENO, STDOUT_FILENO);
      ground(task, Dialect::First);
      // Grounding succeeds here and returns, but EXPECT_EXIT fails if its statement returns, so
      // the child ends itself with code 0.
      end_run(ExitStatus::Finished);
    };
    EXPECT_EXIT(ground_and_end(), ::testing::ExitedWithCode(0), HasSubstr(text)) << level;
  }
}

}  // namespace
}  // namespace korvex::testing
