/*
 * Feeds small domain and problem texts to the parser in its two dialects and compares what it
 * leaves in the shared gparsed with printed trees. Tests that expect success call parse_sections
 * and must check gparsed before the next parse replaces it. The death tests load real files in a
 * child process, since a refused input ends the program, and check the exit code and the report.
 */
#include "pddl/parser/parser.h"

#include <unistd.h>

#include <algorithm>

#include "harness/parsed_text.h"
#include "support/brel.h"

namespace korvex::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ExitedWithCode;
using enum Dialect;

int height(const ParseExpNode& exp) {
  int below = 0;
  for (const ParseExpNode& son : exp.sons) below = std::max(below, height(son));
  return below + 1;
}

TEST(Parser, BothDialectsReadConditionsAlike) {
  // Keywords count only as whole words, so andx stays a predicate, and (at start x) with its bare
  // x is the predicate AT, not a timing mark. An empty condition drops out of its and, an
  // implication becomes an or with its first part negated, and an equality prints as == between
  // two constants but as = when a variable takes part.
  const std::pair<const char*, const char*> cases[] = {
      {"()", "(true)"},
      {"(And () (andx) (p ?x[1] a))", "(and (ANDX) (P ?X[1] A))"},
      {"(imply (p) (exists (?a ?b - t) (q)))", "(or (not (P)) (ex ?A:T ?B:T (Q)))"},
      {"(forall (?a - ( either s t) ?b) (and (p)))", "(all ?A:EITHER~S~T ?B:OBJECT (and (P)))"},
      {"(and (= ?x c) (= c ?x) (= c d))", "(and (= ?X C) (= C ?X) (== (C) (D)))"},
      {"(<= (- .5) (- (f ?durations) -3))", "(<= (neg .5) (- (F ?DURATIONS) -3))"},
      {"(and (at endpoint x) (at start x) (in-package x))", "(and (AT ENDPOINT X) (AT START X) (IN-PACKAGE X))"},
      {"(p ; (comment\n a \"(quoted\" b)", "(P A B)"},
  };
  for (const Dialect dialect : {First, Numeric}) {
    for (const auto& [text, tree] : cases) {
      parse_sections(dialect, std::string("(:types s t) (:action a :precondition ") + text + ")");
      EXPECT_EQ(show(gparsed.gloaded_ops.at(0).preconds), tree);
    }
  }
}

TEST(Parser, DurativeActionsKeepEveryTimingMark) {
  const std::string action = R"(
      (:durative-action a :duration (= ?duration (* 2 (f)))
        :condition (and (at  start (and (p) (not (q)))) (over
                         all (> (g) 1)))
        :effect (and (at end (and (r))) (at start (decrease (g) ?duration)) (increase (g) (* 3 #t)))))";
  parse_sections(Numeric, action);
  // The start mark spreads to each condition nested below it, while the outer and, which mixes
  // timings, carries none.
  const std::string condition = "(and (and (P)@s (not (Q)@s)@s)@s (> (G) 1)@o)";
  EXPECT_EQ(show(gparsed.gloaded_ops[0].preconds), condition);
  // The duration constraint becomes an assignment ahead of the written effects, and ?duration in
  // the decrease is replaced by its value.
  EXPECT_THAT(
      shown(gparsed.gloaded_ops[0].effects.sons),
      ElementsAre("(:= (?DURATIONDURATION) (* 2 (F)))", "(and (R)@e)@e", "(-= (G) (* 2 (F)))@s", "(+= (G) (*t 3))"));
  // The replaced value prints like a plain (* 2 (F)), so the flag is what tells the two apart.
  // Index 2 is the decrease, after the assignment and the end effect.
  EXPECT_TRUE(gparsed.gloaded_ops[0].effects.sons[2].rh().stands_for_duration);

  parse_sections(First, action);
  EXPECT_EQ(show(gparsed.gloaded_ops[0].preconds), condition);
  EXPECT_EQ(show(gparsed.gloaded_ops[0].effects), "(and (and (R)@e)@e (-= (G) (dur))@s (+= (G) (*t 3)))");
}

TEST(Parser, FirstDialectAcceptsWhatOnlyTheNumericRoadCanUse) {
  parse_sections(First, R"(
      (:types t)
      (:derived (d ?x - t) (or (p ?x) (q)))
      (:durative-action a :duration (= ?duration 1) :condition () :effect ())
      (:durative-action b :duration (= ?duration 1) :condition () :effect (increase (f) (* 5 ?duration))))");
  EXPECT_THAT(gparsed.gloaded_dps.at(0).head, ElementsAre("D", "?X"));
  // Index 0 is b, the action read last.
  EXPECT_EQ(show(gparsed.gloaded_ops.at(0).effects), "(+= (F) (* 5 (dur)))");
}

TEST(Parser, OperatorsAreListedNewestFirstWithThoseCompiledOnTheWay) {
  const std::string domain = R"(
      (:action a :parameters (?x) :vars (?y) :precondition (and (p) (preference pr (q))) :effect (and (when (p) (r))))
      (:derived (d ?x) (p)))";
  const std::string problem = "(:init (at 5 (not (p))) (at x y) (at\n7.5 (q)))";
  parse_sections(Numeric, domain, problem);
  // This must stay a reference: the checks after the second parse read the new list through it.
  const std::vector<PlOperator>& ops = gparsed.gloaded_ops;
  ASSERT_THAT(names_of(ops),
              ElementsAre("timed-initial-literals-2", "timed-initial-literals-1", "deripred-1>D", "A", "+_PR0_A"));
  EXPECT_EQ(show(ops[1].effects), "(and (not (P)))");
  EXPECT_EQ(show(ops[2].effects), "(and (D ?X))");
  EXPECT_EQ(ops[3].number_of_real_params, 1);
  EXPECT_EQ(show(ops[3].preconds), "(and (P) (Q)#0)");
  // The preference splits the action in two. A still demands (Q), while this twin has (true) in
  // its place and pays in its effects by setting _PR_VIO to 1.
  EXPECT_EQ(show(ops[4].preconds), "(and (P) (true)#0)");
  EXPECT_EQ(show(ops[4].effects), "(and (not (_PR0)) (:= (_PR_VIO) 1) (when (P) (R)))");
  // Each timed literal leaves (true) where it stood; (at x y) has no number after at and remains
  // an ordinary fact.
  EXPECT_THAT(shown(gparsed.gorig_initial_facts), ElementsAre("(true)", "(AT X Y)", "(true)"));
  // Unlike the operators, gtils runs in the order written: index 0 is the literal at 5, index 1
  // the one at 7.5.
  EXPECT_TRUE(gparsed.gtils.at(0).negated);
  EXPECT_EQ(gparsed.gtils.at(1).time, 7.5);

  parse_sections(First, domain, problem);
  ASSERT_THAT(names_of(ops), ElementsAre("timed-initial-literals-2", "timed-initial-literals-1", "A", "PREF_A"));
  EXPECT_EQ(show(ops[2].preconds), "(and (P) (true)#0)");
  // The roles are swapped in this dialect: A does without (Q) and PREF_A demands it.
  EXPECT_EQ(show(ops[3].preconds), "(and (P) (Q)#0)");
}

TEST(Parser, PreferencesTakeTheVariablesOfAllForallsAroundThem) {
  parse_sections(Numeric, "(:constraints (forall (?a) (and (forall (?b) (always (p))) (at end (q)))))", R"(
      (:goal (and (p) (preference (= c d)) (forall (?x) (and (forall (?y) (preference g (p))) (preference h (q))))))
      (:constraints (preference c (hold-during 1 2.5 (p)))))");
  Words records;
  for (const PrefNode& record : gparsed.gloaded_preferences) records.push_back(record.name + ' ' + show(record.params));
  // Names end in the record's number, counted from the domain's constraints onwards, and the list
  // runs newest first. g lies inside two foralls and takes ?X and ?Y, outermost first; h lies
  // outside the inner one and takes ?X alone.
  EXPECT_THAT(records, ElementsAre("_C5 ", "_H4 ?X:OBJECT", "_G3 ?X:OBJECT ?Y:OBJECT", "_ANONYMOUS2 ",
                                   "_CONSTRAINTS1 ?A:OBJECT", "_CONSTRAINTS0 ?A:OBJECT ?B:OBJECT"));
  EXPECT_EQ(show(gparsed.gorig_goal_facts), "(and (P) (all ?X:OBJECT (and (all ?Y:OBJECT (true)#3) (true)#4)))");
  EXPECT_EQ(show(gparsed.preference(2).body.cond1), "(= C D)");
  EXPECT_EQ(gparsed.preference(5).body.time2, 2.5);
  // The argument is the number in the name, not the place in the list: 0 is the last record above.
  // A bare constraint is hard, one wrapped in a preference is not.
  EXPECT_TRUE(gparsed.preference(0).hard);
  EXPECT_FALSE(gparsed.preference(5).hard);
}

TEST(Parser, MarkersStayDistinctWhenNamesEndInDigits) {
  // Simply joining name and number would give p1 with number 0 and p with number 10 the same name,
  // _P10.
  parse_sections(Numeric, "", "(:goal (and" + repeated("(preference p1 (p))", 10) + "(preference p (p))))");
  EXPECT_NE(gparsed.preference(0).name, gparsed.preference(10).name);
}

TEST(Parser, LongMetricSumsStayShallow) {
  parse_sections(Numeric, "", "(:init) (:metric minimize (+ (total-time) 1 (* 2 (is-violated p)) (- 3)))");
  // The first operand stands alone and the rest are split in halves, so the three left here become
  // two against one.
  EXPECT_EQ(show(*gparsed.gparse_metric), "(+ (TOTAL-TIME) (+ (+ 1 (* 2 (violated P))) (neg 3)))");
  parse_sections(First, "", "(:metric maximize (+ total-time " + repeated("(f) ", 50000) + "))");
  // Halving 50000 operands takes about 16 steps, as 2 to the 16th is 65536. A chain would be some
  // 50000 levels deep, and height calls itself once per level.
  EXPECT_LT(height(*gparsed.gparse_metric), 20);
}

TEST(Parser, OnlyTheFirstDialectTakesAdlForNegativePreconditions) {
  parse_sections(Numeric, "(:requirements :adl) (:functions (f)) (:action a :precondition (not (p)))");
  EXPECT_FALSE(Brel.negative_preconditions);
  EXPECT_TRUE(Brel.fluents);
  parse_sections(First, "(:requirements :adl :constraints)");
  EXPECT_TRUE(Brel.negative_preconditions);
  EXPECT_TRUE(Brel.constraints);
}

TEST(ParserDeathTest, ReportsTheTokenAndTheMessageOfTheSection) {
  // Nesting this deep must end in an ordinary report with exit code 1, not in an exhausted call
  // stack.
  const std::string deep = repeated("(not ", 30000) + "(p)" + repeated(")", 30000);
  const std::string durative = "(:durative-action a :duration (= ?duration 1) :condition () :effect ";
  const struct {
    Dialect dialect;
    std::string domain, problem, report;
  } cases[] = {
      {First, "(:requirements)", "", "')':\nrequirements (e.g. ':STRIPS') expected"},
      {First, "(:requirements :strips :foo)", "", "':FOO':\nrequirement :FOO not supported by this Olm version"},
      {Numeric, "(:requirements :action-costs)", "", "requirement :ACTION-COSTS not dis_supported by this Qet version"},
      {First, "(:types t) (:functions (f) - number)", "", "'-':\ntype definition expected"},
      {First, "(:extends\n(x))\n(:action a foo)", "", "line 3, 'FOO':\naction definition is not correct"},
      {Numeric, "(:extends x)", "", "':EXTENDS':\ndomain definition expected"},
      {First, "(:constraints (preference c (always (p))))", "", "'PREFERENCE':\nconstraint definition is not correct"},
      {First, "(:action a :precondition (= ?x (f)))", "", "'(':\naction"},
      {Numeric, "(:action a :precondition (or (forall (?y) (and (p)))))", "", "'AND':\naction"},
      {Numeric, "(:durative-action a :duration (<= ?duration 5))", "", "'<=':\naction"},
      {Numeric, durative + "(and (increase (f) 5)))", "", "')':\naction"},
      {Numeric, durative + "(at end (increase (f) #t)))", "", "':\naction"},
      {First, "(:action a :precondition " + deep + ")", "", "'(':\naction"},
      {First, "(:action a :effect (forall (" + repeated("?x ", 30000) + ") (p)))", "", "'(':\naction"},
      {First, "(:constants " + repeated("x", 256) + ")", "", "line 1: 'XXX"},
      {First, "(:predicates (p)", "", "'':\ndomain definition expected"},
      {Numeric, "", "(:domain other)", "'OTHER':\nthis problem needs another domain file"},
      {First, "", "(:objects x - (either s t))", "'(':\nproblem name expected"},
      {Numeric, "", "(:init (at -5 (p)))", "'-5':\ninitial facts definition expected"},
      {Numeric, "", "(:init (= (f) (+ 1 2)))", "'(':\ninitial facts definition expected"},
      {Numeric, "", "(:goal (= c 5))", "'5':\ngoal definition expected"},
      {Numeric, "", "(:goal " + deep + ")", "'(':\ngoal definition expected"},
      {Numeric, "", "(:metric minimize total-time)", "'TOTAL-TIME':\nproblem name expected"},
      {First, "", "(:constraints (and (always (a)) (preference (always (b)))))", "':\nconstraint list expected"},
  };
  for (const auto& [dialect, domain, problem, report] : cases) {
    const Workspace files({"(define (domain d) " + domain + ")", "(define (problem p) " + problem + ")"});
    const auto load = [&files](Dialect language) {
      load_ops_file(files.path("domain.pddl"), language);
      load_fct_file(files.path("problem.pddl"), language);
    };
    // A load that returns instead of exiting fails the row as well.
    EXPECT_EXIT(load(dialect), ExitedWithCode(1), HasSubstr(report));
  }
}

TEST(ParserDeathTest, ReportsFilesThatCannotBeUsed) {
  const Workspace files({"", "(define (problem p) (:metric minimize 1) (:metric minimize 2))"});
  EXPECT_EXIT(load_ops_file(files.path("none"), First), ExitedWithCode(1), " Can't find operator file: .*none");
  EXPECT_EXIT(load_fct_file(files.path("none"), Numeric), ExitedWithCode(1), "qet: can't find fact file: .*none");
  // Code 2 sets a path that cannot be read apart from one that cannot be found, which ends with 1.
  EXPECT_EXIT(load_ops_file(files.path(), First), ExitedWithCode(2), "cannot read");
  // A death test matches only standard error, so standard output is pointed there first. This
  // happens in the child, and the test's own output stays as it was.
  EXPECT_EXIT((dup2(STDERR_FILENO, STDOUT_FILENO), load_fct_file(files.path("problem.pddl"), Numeric)),
              ExitedWithCode(1), "problem.pddl: line 1: the problem holds a second :METRIC section");
}

TEST(ParserDeathTest, TakesExactlyOneProblemFromAFile) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "problem.pddl: the file defines no problem"},
      {"; (define (problem p))\n", "problem.pddl: the file defines no problem"},
      {"(define (problem p) (:goal (p)))\n(define (problem q) (:goal (q)))",
       "problem.pddl: the file defines more than one problem"},
  };
  for (const Dialect dialect : {First, Numeric}) {
    for (const auto& [problem, report] : cases) {
      const Workspace files({"", problem});
      // Only the problem file is loaded, so the empty domain beside it plays no part.
      EXPECT_EXIT(load_fct_file(files.path("problem.pddl"), dialect), ExitedWithCode(1), HasSubstr(report));
    }
  }
}

}  // namespace
}  // namespace korvex::testing
