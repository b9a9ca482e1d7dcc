// Names and types are read as written: a name that the tables could not keep apart from another, a
// type that nothing declares, or a file that holds more than its one definition is refused with the
// file named, and what a user may write around them is still read.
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
std::string with_line_ends(std::string text, const std::string& line_end) {
  std::string ended;
  for (const char c : text) ended += c == '\n' ? line_end : std::string(1, c);
  return ended;
}

struct Refusal {
  const char* name;
  Task task;
  const char* message;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class RefusedTask : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedTask, EndsWithItsMessageAndStatusOne) {
  EXPECT_TRUE(EndsWithoutPlan(Workspace(GetParam().task).solve(), 1, GetParam().message));
}

std::string refusal_name(const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; }

// "café" and "cafè" would both be read as CAF: the box would seem to arrive where no road goes.
const Task kTwoCafes = with_problem(with_problem(with_problem(kBoxes, "home inn - place", "home café cafè - place"),
                                                 "(road home inn)", "(road home cafè)"),
                                    "(at b inn)", "(at b café)");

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
                              "is longer than the limit of 255 characters"}),
    refusal_name);

struct StillRead {
  const char* name;
  Task task;
};

void PrintTo(const StillRead& task, std::ostream* out) { *out << task.name; }

class StillReadTask : public ::testing::TestWithParam<StillRead> {};

TEST_P(StillReadTask, IsSolved) { EXPECT_TRUE(IsSolved(Workspace(GetParam().task).solve())); }

std::string still_read_name(const ::testing::TestParamInfo<StillRead>& info) { return info.param.name; }

// A comment up to a lone carriage return used to swallow the rest of the file.
const Task kCommented = with_domain(kBoxes, "(:types box place)", "(:types box place) ; what moves, and where\n");

INSTANTIATE_TEST_SUITE_P(Around, StillReadTask,
                         ::testing::Values(StillRead{"CarriageReturnsEndComments",
                                                     {with_line_ends(kCommented.domain, "\r"), kBoxes.problem}},
                                           StillRead{"CarriageReturnsAndLineFeeds",
                                                     {with_line_ends(kCommented.domain, "\r\n"), kBoxes.problem}},
                                           StillRead{"AccentsInComments",
                                                     with_domain(kCommented, "what moves", "qué se mueve")}),
                         still_read_name);

// The checker cannot read the mark that some editors put first, so only the program's end is judged.
TEST(StillRead, AByteOrderMarkIsPassedOver) {
  const Outcome outcome = Workspace({"\xEF\xBB\xBF" + kBoxes.domain, kBoxes.problem}).solve();
  EXPECT_EQ(outcome.status, 0);
  EXPECT_THAT(outcome.out + outcome.err, HasSubstr("Solution found."));
}

}  // namespace
}  // namespace korvex::testing
