// Names and types are read as written: a name that the tables could not keep apart from another, a
// character that no name holds, a type that nothing declares, a section written twice, a missing
// goal, or a file that holds more than its one definition is refused with the file named, and what
// a user may write around them is still read.
#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

// A box has to reach a place by road.
const Task kBoxes = {R"((define (domain boxes) (:requirements :strips :typing)
(:types box place)
(:predicates (at ?b - box ?p - place) (road ?from ?to - place))
(:action move :parameters (?b - box ?from ?to - place)
 :precondition (and (at ?b ?from) (road ?from ?to))
 :effect (and (at ?b ?to) (not (at ?b ?from))))))",
                     R"((define (problem boxes1) (:domain boxes)
(:objects b - box home inn - place)
(:init (at b home) (road home inn))
(:goal (at b inn))))"};

// Every line of `text` ended by `line_end` in place of a line feed.
std::string with_line_ends(const std::string& text, const std::string& line_end) {
  // Only line feeds are exchanged. A text whose last line has none, such as the domain of kBoxes,
  // gets no line end added, and a text that already held "\r\n" would come out as "\r\r\n" when
  // asked for "\r\n". The callers therefore pass tasks written with plain line feeds.
  std::string ended;
  // Both arms of the conditional have to be strings, since a char does not convert to std::string
  // by itself; hence the string of one character. With "\r\n" as the line end, "a\nb" becomes 'a',
  // "\r\n", 'b': four characters from three. With "\r" the length stays the same and no line feed
  // is left in the text.
  for (const char c : text) ended += c == '\n' ? line_end : std::string(1, c);
  // An empty text comes back empty, as the loop never runs and nothing is appended after it.
  return ended;
}

using Refusal = TaskWithMessage;

// Holds no state of its own: a row brings its name, the pair of domain and problem, and the
// message to expect. The suites below share this fixture and its one test body, each under a
// prefix of its own, so a new refusal needs a row and no new test. GoogleTest wants the names
// within one suite to be unique and made of ASCII letters, digits and underscores, which is why
// rows are named in words and not by the text they try.
class RefusedTask : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedTask, EndsWithItsMessageAndStatusOne) {
  // The workspace is a temporary that lives to the end of the whole expression, so it is still
  // there while the task is solved and its outcome is judged. Each row gets a workspace of its
  // own, and nothing is carried from one row to the next.
  EXPECT_TRUE(EndsWithoutPlan(Workspace(GetParam().task).solve(), 1, GetParam().message));
}

// "café" and "cafè" would both be read as CAF: the box would seem to arrive where no road goes.
const Task kTwoCafes = with_problem(with_problem(with_problem(kBoxes, "home inn - place", "home café cafè - place"),
                                                 "(road home inn)", "(road home cafè)"),
                                    "(at b inn)", "(at b café)");

// Were the '_' passed over, the box would go to INN, which the problem does not name.
const Task kUnderscoredInn =
    with_problem(with_problem(kBoxes, "home inn - place", "home inn _inn - place"), "(at b inn)", "(at b _inn)");

INSTANTIATE_TEST_SUITE_P(
    Names, RefusedTask,
    ::testing::Values(Refusal{"AccentInTheMiddle", kTwoCafes,
                              "problem.pddl: line 2: the name 'café' holds a character outside ASCII"},
                      Refusal{"AccentInAType", with_domain(kBoxes, "(:types box place)", "(:types bøx place)"),
                              "domain.pddl: line 2: the name 'bøx' holds a character outside ASCII"},
                      Refusal{"AccentFirst", with_problem(kBoxes, "b - box", "éb - box"), "line 2: the name 'éb'"},
                      Refusal{"AccentInAVariable", with_domain(kBoxes, "(?b - box ?from", "(?b - box ?fröm"),
                              "domain.pddl: line 4: the name '?fröm'"},
                      Refusal{"LongerThanTheLimit", with_problem(kBoxes, "boxes1", std::string(256, 'n')),
                              "problem.pddl: line 1: 'NNNNNNNNNN"},
                      Refusal{"LongerThanTheLimitAmongObjects",
                              with_problem(kBoxes, "home inn", "home " + std::string(300, 'i')),
                              "is longer than the limit of 255 characters"},
                      Refusal{"UnderscoreFirst", kUnderscoredInn,
                              "problem.pddl: line 2: the character '_' in '_inn' belongs to no name or number"},
                      Refusal{"MarkAfterAName", with_problem(kBoxes, "(at b inn)", "(at b inn!)"),
                              "problem.pddl: line 4: the character '!' in 'inn!' belongs to no name or number"},
                      Refusal{"MarkInAVariable", with_domain(kBoxes, "(road ?from ?to))", "(road ?from ?t$o))"),
                              "domain.pddl: line 5: the character '$' in '?t$o'"},
                      Refusal{"DeleteInsideAName", with_problem(kBoxes, "(at b inn)", "(at b in\x7Fn)"),
                              "problem.pddl: line 4: the character 0x7F in 'in\\x7Fn'"},
                      Refusal{"NulInsideAName", with_problem(kBoxes, "(at b inn)", std::string("(at b in\0n)", 11)),
                              "problem.pddl: line 4: the character 0x00 in 'in\\x00n'"},
                      Refusal{"ControlCharacterAlone", with_problem(kBoxes, "b - box", "b \x01 - box"),
                              "problem.pddl: line 2: the character 0x01 belongs to no name or number"},
                      Refusal{"DigitFirst", with_problem(kBoxes, "inn - place", "inn 2nd - place"),
                              "problem.pddl: line 2: the character 'n' in '2nd'"},
                      Refusal{"SignWithoutAName", with_domain(kBoxes, "(?b - box ?from", "(? b - box ?from"),
                              "domain.pddl: line 4: the character '?' belongs to no name or number"},
                      Refusal{"PointInAName", with_problem(kBoxes, "(road home inn)", "(road home.inn)"),
                              "problem.pddl: line 3: the character '.' in 'home.inn'"},
                      Refusal{"ColonInAName", with_problem(kBoxes, "(road home inn)", "(road home:inn)"),
                              "problem.pddl: line 3: the character ':' in 'home:inn'"},
                      Refusal{"TimeInAProblem", with_problem(kBoxes, "(at b inn)", "(at b #t)"),
                              "problem.pddl: line 4: the character '#' in '#t'"},
                      Refusal{"SecondPointInANumber", with_problem(kBoxes, "(at b inn)", "(at b 1.5.2)"),
                              "problem.pddl: line 4: the character '.' in '1.5.2' belongs to no name or number"},
                      Refusal{"ByteOrderMarkInside", with_domain(kBoxes, "(:types", "\xEF\xBB\xBF(:types"),
                              "domain.pddl: line 2: a byte-order mark, which may stand only at the start of a file"}),
    row_name);

INSTANTIATE_TEST_SUITE_P(
    Types, RefusedTask,
    ::testing::Values(
        Refusal{"OfAParameter", with_domain(kBoxes, "(?b - box ?from", "(?b - bxo ?from"),
                "domain.pddl: line 4: undeclared type BXO"},
        Refusal{"OfAnObject", with_problem(kBoxes, "b - box", "b - bxo"), "problem.pddl: line 2: undeclared type BXO"},
        Refusal{"OfAConstant", with_domain(kBoxes, "(:predicates", "(:constants depot - plaec)\n(:predicates"),
                "domain.pddl: line 3: undeclared type PLAEC"},
        Refusal{"InAnEither", with_domain(kBoxes, "?to - place)", "?to - (either place plaec))"),
                "domain.pddl: line 3: undeclared type PLAEC"},
        Refusal{"OfAPredicate", with_domain(kBoxes, "(at ?b - box", "(at ?b - bxo"),
                "domain.pddl: line 3: undeclared type BXO"},
        Refusal{"OfAQuantifiedGoal", with_problem(kBoxes, "(at b inn)", "(forall (?x - bxo) (at ?x inn))"),
                "problem.pddl: line 4: undeclared type BXO"},
        Refusal{"WithoutTypesSection", with_domain(kBoxes, "(:types box place)", ""),
                "domain.pddl: line 3: undeclared type BOX"},
        Refusal{"LineAfterCarriageReturns",
                {with_line_ends(with_domain(kBoxes, "(:types box place)", "").domain, "\r"), kBoxes.problem},
                "domain.pddl: line 3: undeclared type BOX"},
        Refusal{"LineAfterCarriageReturnsAndLineFeeds",
                {kBoxes.domain, with_line_ends(with_problem(kBoxes, "b - box", "b - bxo").problem, "\r\n")},
                "problem.pddl: line 2: undeclared type BXO"}),
    row_name);

// These messages name the file and the word but no line, unlike those for types. The wording also
// tells the two files apart, "problem definition" against "domain definition", so a predicate
// missing from an action must not be blamed on the problem. INM differs by one letter from the
// declared INN and has to be refused, not taken for a new object. The second AT takes one
// parameter where the first takes two: the name alone makes it a repetition, whatever its
// parameters are.
INSTANTIATE_TEST_SUITE_P(
    Declarations, RefusedTask,
    ::testing::Values(Refusal{"PredicateInTheStart",
                              with_problem(kBoxes, "(road home inn)", "(road home inn) (open inn)"),
                              "problem.pddl: undeclared predicate OPEN used in problem definition"},
                      Refusal{"PredicateInTheGoal", with_problem(kBoxes, "(at b inn)", "(open inn)"),
                              "problem.pddl: undeclared predicate OPEN used in problem definition"},
                      Refusal{"PredicateInAnAction",
                              with_domain(kBoxes, "(road ?from ?to))", "(road ?from ?to) (open ?to))"),
                              "domain.pddl: undeclared predicate OPEN used in domain definition"},
                      Refusal{"ObjectInTheStart", with_problem(kBoxes, "(road home inn)", "(road home inm)"),
                              "problem.pddl: unknown constant INM"},
                      Refusal{"PredicateDeclaredTwice",
                              with_domain(kBoxes, "(road ?from ?to - place))", "(road ?from ?to - place) (at ?x))"),
                              "domain.pddl: predicate AT declared twice!"}),
    row_name);

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedTask,
    ::testing::Values(Refusal{"DomainAndProblem",
                              {kBoxes.domain + kBoxes.problem, kBoxes.problem},
                              "domain.pddl: the file defines a problem as well as the domain"},
                      Refusal{"TwoDomains",
                              {kBoxes.domain + kBoxes.domain, kBoxes.problem},
                              "domain.pddl: the file defines more than one domain"},
                      Refusal{"ProblemAsTheDomain",
                              {kBoxes.problem, kBoxes.problem},
                              "domain.pddl: syntax error in line 1, 'PROBLEM':\ndomain definition expected\nthe file "
                              "defines a problem, where a domain was expected"},
                      Refusal{"ProblemAsTheDomainOnTheFirstRoad",
                              {stored_task("canal").problem, stored_task("canal").problem},
                              "the file defines a problem, where a domain was expected"},
                      Refusal{"DomainOfCommentsOnly",
                              {"; the domain is to come\n", kBoxes.problem},
                              "domain.pddl: syntax error in line 2, '':\ndomain definition expected\nthe file defines "
                              "no domain"},
                      Refusal{"NumericFluents", with_domain(kBoxes, ":typing)", ":typing :numeric-fluents)"),
                              "requirement :NUMERIC-FLUENTS not supported by this Olm version; write :fluents"},
                      Refusal{"ActionCosts", with_domain(kBoxes, ":typing)", ":typing :action-costs)"),
                              "requirement :ACTION-COSTS not supported by this Olm version; write :fluents"}),
    row_name);

// A second :init replaced the first: the gate seemed unlocked.
const Task kGate = {R"((define (domain gate) (:requirements :strips :negative-preconditions)
  (:predicates (locked) (open))
  (:action unlatch :parameters () :precondition (not (locked)) :effect (open))))",
                    "(define (problem gate1) (:domain gate) (:init (locked))\n(:init) (:goal (open)))"};

// Barges on the first road, which reads the problem in its own dialect.
const Task kCanal = stored_task("canal");

INSTANTIATE_TEST_SUITE_P(
    Sections, RefusedTask,
    ::testing::Values(
        Refusal{"SecondInit", kGate, "problem.pddl: line 2: the problem holds a second :INIT section"},
        Refusal{"SecondInitOnTheFirstRoad", with_problem(kCanal, "(:init", "(:init)\n  (:init"),
                "problem.pddl: line 4: the problem holds a second :INIT section"},
        Refusal{"SecondObjects", with_problem(kBoxes, "(:init", "(:objects depot - place) (:init"),
                "problem.pddl: line 3: the problem holds a second :OBJECTS section"},
        Refusal{"SecondGoal", with_problem(kBoxes, "(:goal (at b inn))", "(:goal (at b inn)) (:goal (at b home))"),
                "problem.pddl: line 4: the problem holds a second :GOAL section"},
        Refusal{"SecondConstraints",
                with_problem(kBoxes, "(:goal", "(:constraints (always (road home inn))) (:constraints) (:goal"),
                "problem.pddl: line 4: the problem holds a second :CONSTRAINTS section"},
        Refusal{"SecondMetricOnTheFirstRoad",
                with_problem(kCanal, "(in b1 sea)))",
                             "(in b1 sea))) (:metric minimize (total-time))\n(:metric minimize (total-time))"),
                "problem.pddl: line 10: the problem holds a second :METRIC section"},
        Refusal{
            "SecondRequirementsOfAProblem",
            with_problem(kBoxes, "(:domain boxes)", "(:domain boxes) (:requirements :strips) (:requirements :typing)"),
            "problem.pddl: line 1: the problem holds a second :REQUIREMENTS section"},
        Refusal{"SecondRequirements", with_domain(kBoxes, ":typing)", ":typing) (:requirements :strips)"),
                "domain.pddl: line 1: the domain holds a second :REQUIREMENTS section"},
        Refusal{"SecondTypes", with_domain(kBoxes, "(:types box place)", "(:types box)\n(:types place)"),
                "domain.pddl: line 3: the domain holds a second :TYPES section"},
        Refusal{
            "SecondConstants",
            with_domain(kBoxes, "(:predicates", "(:constants depot - place) (:constants dock - place) (:predicates"),
            "domain.pddl: line 3: the domain holds a second :CONSTANTS section"},
        Refusal{"SecondPredicates", with_domain(kBoxes, " (road ?from", ") (:predicates (road ?from"),
                "domain.pddl: line 3: the domain holds a second :PREDICATES section"},
        Refusal{"SecondFunctions",
                with_domain(kBoxes, "(:predicates", "(:functions (f)) (:functions (g)) (:predicates"),
                "domain.pddl: line 3: the domain holds a second :FUNCTIONS section"},
        Refusal{"SecondDomainOfAProblem", with_problem(kBoxes, "(:domain boxes)", "(:domain boxes)\n(:domain boxes)"),
                "problem.pddl: line 2: the problem holds a second :DOMAIN section"},
        Refusal{"NoGoal", with_problem(kBoxes, "\n(:goal (at b inn))", ""),
                "problem.pddl: the goal is missing: the problem has no :goal section"},
        Refusal{"NoGoalOnTheFirstRoad",
                with_problem(kCanal, "(:goal (and (steady long) (in b7 town) (in b1 sea)))", ""),
                "problem.pddl: the goal is missing"}),
    row_name);

// One walk of five time units; the numeric road reads a durative action's parts in a fixed order.
const Task kWalk = {R"((define (domain walk) (:requirements :durative-actions :typing)
(:types place)
(:predicates (at ?p - place) (road ?a ?b - place))
(:durative-action go :parameters (?a ?b - place)
 :duration (= ?duration 5)
 :condition (and (at start (at ?a)) (over all (road ?a ?b)))
 :effect (and (at start (not (at ?a))) (at end (at ?b)))))",
                    R"((define (problem walk1) (:domain walk) (:objects home inn - place)
(:init (at home) (road home inn)) (:goal (at inn))))"};

// A second part of an action replaced the first without a word: an empty effect written second made
// the action do nothing, so that a solvable task seemed to have no plan, and a second duration
// changed the plan's times. Two actions of one name gave a plan that names either.
INSTANTIATE_TEST_SUITE_P(
    Actions, RefusedTask,
    ::testing::Values(
        Refusal{"SecondPrecondition",
                with_domain(kBoxes, " :precondition (and (at", " :precondition (and) :precondition (and (at"),
                "domain.pddl: line 5: the action MOVE holds a second :PRECONDITION"},
        Refusal{"SecondEffect",
                with_domain(kBoxes, " :effect (and (at ?b ?to)", " :effect (and) :effect (and (at ?b ?to)"),
                "domain.pddl: line 6: the action MOVE holds a second :EFFECT"},
        Refusal{"SecondPreconditionOnTheFirstRoad",
                with_domain(kCanal, ":precondition (and (going-down-in ?c)",
                            ":precondition (and) :precondition (and (going-down-in ?c)"),
                "domain.pddl: line 18: the action DOWN-OUT holds a second :PRECONDITION"},
        Refusal{"SecondEffectOnTheFirstRoad",
                with_domain(kCanal, "(not (rear ?out ?c)) (rear ?next ?c)))",
                            "(not (rear ?out ?c)) (rear ?next ?c)) :effect (and))"),
                "domain.pddl: line 20: the action DOWN-OUT holds a second :EFFECT"},
        Refusal{"SecondDuration",
                with_domain(kWalk, ":duration (= ?duration 5)", ":duration (= ?duration 5) :duration (= ?duration 1)"),
                "domain.pddl: line 5: the action GO holds a second :DURATION"},
        Refusal{"SecondCondition", with_domain(kWalk, " :effect", " :condition (at start (road ?b ?a))\n :effect"),
                "domain.pddl: line 7: the action GO holds a second :CONDITION"},
        Refusal{"SecondEffectOfADurativeAction",
                with_domain(kWalk, "(at end (at ?b)))", "(at end (at ?b))) :effect (at end (at ?a))"),
                "domain.pddl: line 7: the action GO holds a second :EFFECT"},
        Refusal{"ActionDefinedTwice",
                with_domain(kBoxes, "(:action move",
                            "(:action MOVE :parameters () :precondition (and) :effect (and))\n(:action move"),
                "domain.pddl: line 5: the domain defines the action MOVE twice"},
        Refusal{
            "ActionDefinedTwiceOnTheFirstRoad",
            with_domain(kCanal, "(:action down-out",
                        "(:action down-enter :parameters () :precondition (and) :effect (and))\n  (:action down-out"),
            "domain.pddl: line 16: the domain defines the action DOWN-ENTER twice"},
        Refusal{"ActionAndDurativeActionOfOneName",
                with_domain(kWalk, "(:durative-action go",
                            "(:action go :parameters () :precondition (and) :effect (and))\n(:durative-action go"),
                "domain.pddl: line 5: the domain defines the action GO twice"}),
    row_name);

// A misspelt head, a parenthesis too many and a file cut off were reported with what the section
// before them expected, and nothing more.
INSTANTIATE_TEST_SUITE_P(
    Misspelt, RefusedTask,
    ::testing::Values(Refusal{"SectionOfAProblem", with_problem(kBoxes, "(:init", "(:inits"),
                              "problem.pddl: syntax error in line 3, ':INITS':\nproblem name expected\na problem's "
                              "sections are :domain, :objects, :init"},
                      Refusal{"SectionOfADomain", with_domain(kBoxes, "(:predicates", "(:predicate"),
                              "domain.pddl: syntax error in line 3, ':PREDICATE':\ntype definition expected\na "
                              "domain's sections are :requirements"},
                      Refusal{"SectionOnTheFirstRoad", with_problem(kCanal, "(:goal", "(:goals"),
                              "problem.pddl: syntax error in line 9, ':GOALS':\ninitial facts definition expected\na "
                              "problem's sections are"},
                      Refusal{"ParenthesisAfterTheProblem",
                              {kBoxes.domain, kBoxes.problem + ")"},
                              "problem.pddl: syntax error in line 4, ')':\ngoal definition expected\nthe file goes on "
                              "after the end of the problem's definition"},
                      Refusal{"ParenthesisAfterTheDomain",
                              {kBoxes.domain + ")", kBoxes.problem},
                              "domain.pddl: syntax error in line 6, ')':\naction definition is not correct\nthe file "
                              "goes on after the end of the domain's definition"},
                      Refusal{"ProblemCutOff",
                              {kBoxes.domain, kBoxes.problem.substr(0, kBoxes.problem.find("(road"))},
                              "the file ends before 2 parentheses are closed"},
                      Refusal{"DomainCutOff",
                              {kBoxes.domain.substr(0, kBoxes.domain.size() - 1), kBoxes.problem},
                              "domain.pddl: syntax error in line 6, '':\naction definition is not correct\nthe file "
                              "ends before 1 parenthesis is closed"}),
    row_name);

using StillRead = NamedTask;

// The counterpart of RefusedTask: rows carry a name and a task but no message, since nothing is to
// be refused. They keep the checks above from growing too strict, so many of them stand close to a
// refused row, such as an accent in a comment against an accent in a name.
class StillReadTask : public ::testing::TestWithParam<StillRead> {};

// Being read without complaint is not enough, as the task must also be solved: text that was
// skipped or misread could pass the parser and still leave the box with no road to its goal. A
// rule for refusing tasks that is made stricter should be tried against these rows as well as its
// own.
TEST_P(StillReadTask, IsSolved) { EXPECT_TRUE(IsSolved(Workspace(GetParam().task).solve())); }

// A comment up to a lone carriage return used to swallow the rest of the file.
const Task kCommented = with_domain(kBoxes, "(:types box place)", "(:types box place) ; what moves, and where\n");

// No crane is there to lift, so LIFT is dropped with a warning, as ever.
const Task kIdleCrane = with_domain(
    with_domain(with_domain(kBoxes, "(:types box place)", "(:types box place crane)"), "(road ?from ?to - place))",
                "(road ?from ?to - place) (held ?c - crane))"),
    "(:action move",
    "(:action lift :parameters (?c - crane) :precondition (held ?c) :effect (not (held ?c)))\n(:action move");

// Several rows mark the edge of a refusal above: an empty goal is a goal, though a missing one is
// refused; `object` needs no declaration; cargo, site and stop are declared by standing as
// supertypes. Renaming `inn` has to reach the objects, the road and the goal alike, or one of them
// would name an unknown constant. In the row of tabs, a form feed is all that parts two facts, and
// a vertical tab all that parts `inn` from the word before it. The reordered problem names b and
// inn in its goal before its objects are listed, so names cannot be looked up until the whole file
// is read.
INSTANTIATE_TEST_SUITE_P(
    Around, StillReadTask,
    ::testing::Values(
        StillRead{"CarriageReturnsEndComments", {with_line_ends(kCommented.domain, "\r"), kBoxes.problem}},
        StillRead{"CarriageReturnsAndLineFeeds", {with_line_ends(kCommented.domain, "\r\n"), kBoxes.problem}},
        StillRead{"AccentsInComments", with_domain(kCommented, "what moves", "qué se mueve")},
        StillRead{"ObjectNeedsNoDeclaration",
                  with_domain(kBoxes, "(:predicates", "(:constants depot - object)\n(:predicates")},
        StillRead{"SupertypeNamedOnlyUnderTypes",
                  with_domain(kBoxes, "(:types box place)", "(:types box - cargo place - (either site stop))")},
        StillRead{"DeclaredTypeWithoutObjects", kIdleCrane},
        StillRead{"UnderscoresAndHyphensInsideNames", with_problem(kBoxes, "inn", "inn_2-b")},
        StillRead{
            "TabsFormFeedsAndParenthesesPartNames",
            {kBoxes.domain, replaced(replaced(kBoxes.problem, "(at b home) ", "(at\tb home)\f"), " inn)", "\vinn)")}},
        StillRead{"EmptyGoal", with_problem(kBoxes, "(:goal (at b inn))", "(:goal (and))")},
        StillRead{"EmptyGoalOnTheFirstRoad",
                  with_problem(kCanal, "(:goal (and (steady long) (in b7 town) (in b1 sea)))", "(:goal (and))")},
        StillRead{"OneOfEachSectionOnTheFirstRoad", kCanal},
        StillRead{"SectionsInAnotherOrder",
                  {replaced(kBoxes.domain, "(:requirements :strips :typing)\n(:types box place)",
                            "(:types box place) (:requirements :strips :typing)\n"),
                   "(define (problem boxes1) (:goal (at b inn)) (:init (at b home) (road home inn))\n"
                   "(:objects b - box home inn - place) (:domain boxes))"}},
        StillRead{"SectionsInAnotherOrderOnTheFirstRoad",
                  with_problem(with_problem(kCanal, "(:goal (and (steady long) (in b7 town) (in b1 sea)))", ""),
                               "(:objects", "(:goal (and (steady long) (in b7 town) (in b1 sea)))\n  (:objects")},
        StillRead{
            "EmptyObjectsWithConstants",
            with_problem(with_domain(kBoxes, "(:predicates", "(:constants b - box home inn - place)\n(:predicates"),
                         "(:objects b - box home inn - place)", "(:objects)")}),
    row_name);

// The checker cannot read the mark that some editors put first, so only the program's end is judged.
TEST(StillRead, AByteOrderMarkIsPassedOver) {
  // The mark goes before the first character of the domain, the one place where it is allowed; the
  // row ByteOrderMarkInside puts the same three bytes before the types and is refused. The problem
  // is left without a mark, so this covers the domain file only. The outcome is kept in a variable
  // because two checks read it.
  const Outcome outcome = Workspace({"\xEF\xBB\xBF" + kBoxes.domain, kBoxes.problem}).solve();
  // EXPECT lets the test go on after a failure, so a wrong status does not hide what the next
  // check has to say about the output.
  EXPECT_EQ(outcome.status, 0);
  // Both streams are joined, so the test does not depend on which of them carries the line. Status
  // 0 alone would not show that a plan was found, and this text stands in for the judgement of the
  // plan that the other rows get.
  EXPECT_THAT(outcome.out + outcome.err, HasSubstr("Solution found."));
}

}  // namespace
}  // namespace korvex::testing
