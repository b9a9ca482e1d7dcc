// What the scanner passes over and what it takes for a number. A section that is passed over ends
// at the parenthesis that closes it outside comments and quoted text, whatever parentheses those
// hold and however the lines end; a number holds a digit beside its point. Both are read in the
// test's own process in every combination, and a row of each place and road is run through the
// real program, whose plan and a plan written here the checker judges.
#include <algorithm>

#include "harness/parsed_text.h"
#include "harness/run_korvex.h"
#include "pddl/parser/parser.h"

namespace korvex::testing {
namespace {

using ::testing::ExitedWithCode;
using enum Dialect;

// A section that the reader passes over, with two items to put comments around.
struct Skipped {
  const char* name;
  const char* head;
  const char* first;
  const char* second;
};

constexpr Skipped kSkippedInProblem[] = {
    {"Requirements", ":requirements", ":strips", ":typing"},
    {"Length", ":length", "(:serial 4)", "(:parallel 2)"},
    {"Extends", ":extends", "other", "more"},
    {"InPackage", "in-package", "planning", "tasks"},
};

constexpr Skipped kSkippedInDomain[] = {
    {"Extends", ":extends", "other", "more"},
    {"DomainVariables", ":domain-variables", "(?x)", "(?y)"},
    {"Timeless", ":timeless", "(link a b)", "(link b c)"},
    {"InPackage", "in-package", "planning", "tasks"},
};

enum class Place { Start, Middle, End };
constexpr Place kPlaces[] = {Place::Start, Place::Middle, Place::End};
constexpr const char* kParentheses[] = {"(", ")", "((", "))"};
enum class Carrier { Comment, Quoted };
constexpr Carrier kCarriers[] = {Carrier::Comment, Carrier::Quoted};
constexpr const char* kLineEnds[] = {"\n", "\r\n", "\r"};
// What may stand between the opening parenthesis and the head.
constexpr const char* kOpenings[] = {"", " \t", "\n", "; a note\n", "\"a note\" "};

// A comment or quoted text that holds `parentheses` and a line end.
std::string note(Carrier carrier, const char* parentheses) {
  const std::string text = std::string("a note ") + parentheses;
  return carrier == Carrier::Comment ? "; " + text + "\n" : '"' + text + "\n\" ";
}

struct Variant {
  Place place = Place::Middle;
  const char* parentheses = "(";
  Carrier carrier = Carrier::Comment;
  const char* line_end = "\n";
  const char* opening = "";
};

std::string section_text(const Skipped& section, const Variant& variant) {
  const auto at = [&](Place place) { return variant.place == place ? note(variant.carrier, variant.parentheses) : ""; };
  return std::string("(") + variant.opening + section.head + " " + at(Place::Start) + section.first + " " +
         at(Place::Middle) + section.second + " " + at(Place::End) + ")\n";
}

std::string with_line_ends(const std::string& text, std::string_view line_end) {
  std::string written;
  for (const char c : text) written += c == '\n' ? std::string(line_end) : std::string(1, c);
  return written;
}

// The sections that a passed section may take in, in the order in which the files hold them.
struct Sections {
  const char* head;  // up to the first section
  std::vector<std::string> sections;
};

// `skipped` stands just before section `before`.
std::string file_text(const Sections& file, const std::string& skipped, std::size_t before) {
  std::string text = std::string(file.head) + "\n";
  for (std::size_t at = 0; at < file.sections.size(); ++at) {
    if (at == before) text += skipped;
    text += file.sections[at] + "\n";
  }
  return text + ")\n";
}

// Each road's task. On the first road the run is local, which takes the one-parameter actions
// with long names for taxiing whatever their structure.
const Sections kNumericDomain = {
    "(define (domain move) (:requirements :strips :fluents :constraints)",
    {"(:predicates (at ?x) (link ?x ?y))", "(:functions (fuel))",
     "(:action go :parameters (?x ?y) :precondition (and (at ?x) (link ?x ?y) (>= (fuel) 1))\n"
     " :effect (and (at ?y) (not (at ?x)) (decrease (fuel) 1)))"}};

const Sections kNumericProblem = {
    "(define (problem m1) (:domain move)",
    {"(:objects a b c)", "(:init (at a) (link a b) (link b c) (link a c) (= (fuel) 5))", "(:goal (at c))",
     "(:constraints (sometime (at b)))", "(:metric minimize (total-time))"}};

const Sections kFirstDomain = {
    "(define (domain walk) (:requirements :strips)",
    {"(:constants a b c)", "(:predicates (at ?x) (link ?x ?y))",
     "(:action go-from-a-to-the-place :parameters (?y) :precondition (and (at a) (link a ?y))\n"
     " :effect (and (at ?y) (not (at a))))",
     "(:action go-from-b-to-the-place :parameters (?y) :precondition (and (at b) (link b ?y))\n"
     " :effect (and (at ?y) (not (at b))))"}};

const Sections kFirstProblem = {
    "(define (problem w1) (:domain walk)",
    {"(:objects d)", "(:init (at a) (link a b) (link b d))", "(:goal (at d))", "(:metric minimize (total-time))"}};

constexpr std::size_t kFirstActionAt = 2;  // in the first road's domain; the second is like it

// The first road takes no constraints, so reading them is refusing them.
constexpr std::size_t kConstraintsAt = 3;
const Sections kFirstProblemWithConstraints = [] {
  Sections file = kFirstProblem;
  file.sections.insert(file.sections.begin() + kConstraintsAt, "(:constraints (sometime (at b)))");
  return file;
}();
constexpr const char* kConstraintsRefused = "The problem has constraints, but the domain does not declare";

std::string plain(const Sections& file) { return file_text(file, "", 0); }

// What the reader made of both files.
std::string summary() {
  std::string text = show(gparsed.gparse_constants) + " | " + show(gparsed.gparse_objects) + " |";
  for (const Declaration& predicate : gparsed.gparse_predicates) text += ' ' + predicate.name;
  for (const PlOperator& op : gparsed.gloaded_ops) text += ' ' + op.name + ' ' + show(op.preconds) + show(op.effects);
  for (const std::string& fact : shown(gparsed.gorig_initial_facts)) text += ' ' + fact;
  text += " | " + show(gparsed.gorig_goal_facts) + " |";
  for (const PrefNode& preference : gparsed.gloaded_preferences) text += ' ' + preference.name;
  return text + " | " + (gparsed.gparse_metric ? show(*gparsed.gparse_metric) : "no metric");
}

// The reader keeps each text by its path, so each read takes files of new names; one folder
// holds them all, for thousands of reads.
std::string summary_of(const Task& task, Dialect dialect) {
  static const Workspace files;
  static int reads = 0;
  const std::string domain = "domain" + std::to_string(++reads) + ".pddl";
  const std::string problem = "problem" + std::to_string(reads) + ".pddl";
  files.write(domain, task.domain);
  files.write(problem, task.problem);
  gparsed = {};
  load_ops_file(files.path(domain), dialect);
  load_fct_file(files.path(problem), dialect);
  return summary();
}

// Calls `check` with the section holding its note in each place, with each parenthesis and carrier.
template <class Check>
void for_each_note(const Skipped& section, Check check) {
  for (const Place place : kPlaces) {
    for (const char* parentheses : kParentheses) {
      for (const Carrier carrier : kCarriers) check(section_text(section, {place, parentheses, carrier}));
    }
  }
}

TEST(SkippedSection, EndsAtItsParenthesisOutsideCommentsAndQuotedText) {
  for (const Dialect dialect : {First, Numeric}) {
    for (const char* line_end : kLineEnds) {
      const Task task = {with_line_ends(plain(kNumericDomain), line_end),
                         with_line_ends(plain(kNumericProblem), line_end)};
      const std::string read = summary_of(task, dialect);
      for (const Skipped& section : kSkippedInProblem) {
        for_each_note(section, [&](const std::string& skipped) {
          for (std::size_t before = 0; before < kNumericProblem.sections.size(); ++before) {
            const std::string problem = with_line_ends(file_text(kNumericProblem, skipped, before), line_end);
            EXPECT_EQ(summary_of({task.domain, problem}, dialect), read) << problem;
          }
        });
      }
    }
  }
}

TEST(SkippedSection, EndsAtItsParenthesisInTheDomainToo) {
  for (const char* line_end : kLineEnds) {
    const Task task = {with_line_ends(plain(kFirstDomain), line_end), with_line_ends(plain(kFirstProblem), line_end)};
    const std::string read = summary_of(task, First);
    for (const Skipped& section : kSkippedInDomain) {
      for_each_note(section, [&](const std::string& skipped) {
        for (std::size_t before = 0; before < kFirstDomain.sections.size(); ++before) {
          const std::string domain = with_line_ends(file_text(kFirstDomain, skipped, before), line_end);
          EXPECT_EQ(summary_of({domain, task.problem}, First), read) << domain;
        }
      });
    }
  }
}

TEST(SkippedSection, MayStandApartFromItsParenthesis) {
  for (const Dialect dialect : {First, Numeric}) {
    for (const char* line_end : kLineEnds) {
      const Task task = {with_line_ends(plain(kFirstDomain), line_end), with_line_ends(plain(kFirstProblem), line_end)};
      const std::string read = summary_of(task, dialect);
      for (const char* opening : kOpenings) {
        for (const Skipped& section : kSkippedInProblem) {
          const std::string skipped = section_text(section, {.opening = opening});
          const std::string problem = with_line_ends(file_text(kFirstProblem, skipped, 0), line_end);
          EXPECT_EQ(summary_of({task.domain, problem}, dialect), read) << problem;
        }
        for (const Skipped& section : kSkippedInDomain) {
          if (dialect == Numeric) continue;
          const std::string skipped = section_text(section, {.opening = opening});
          const std::string domain = with_line_ends(file_text(kFirstDomain, skipped, 0), line_end);
          EXPECT_EQ(summary_of({domain, task.problem}, dialect), read) << domain;
        }
      }
    }
  }
}

TEST(SkippedSectionDeathTest, KeepsTheLinesCounted) {
  const std::string domain = plain(kNumericDomain);
  for (const Dialect dialect : {First, Numeric}) {
    for (const Skipped& section : kSkippedInProblem) {
      for (const Carrier carrier : kCarriers) {
        const std::string skipped = section_text(section, {Place::Middle, "((", carrier, "\n", "\n"});
        const std::string problem = file_text({kNumericProblem.head, {"(:goal (at !))"}}, skipped, 0);
        const int line = 1 + static_cast<int>(std::count(problem.begin(), problem.begin() + problem.find('!'), '\n'));
        for (const char* line_end : kLineEnds) {
          EXPECT_EXIT(parse_files({domain, with_line_ends(problem, line_end)}, dialect), ExitedWithCode(1),
                      HasSubstr("problem.pddl: line " + std::to_string(line) + ": the character '!'"))
              << problem;
        }
      }
    }
  }
}

TEST(SkippedSectionDeathTest, ARepeatedRequirementsSectionIsRefused) {
  const std::pair<const char*, int> cases[] = {
      {"(:requirements :strips)\n(:requirements :typing)\n", 5},
      {"(:requirements ; (\n :strips)\n( ; )\n :requirements :typing)\n", 6},
  };
  for (const Dialect dialect : {First, Numeric}) {
    for (const auto& [twice, line] : cases) {
      for (const char* line_end : kLineEnds) {
        const std::string problem = with_line_ends(file_text(kNumericProblem, twice, 2), line_end);
        EXPECT_EXIT(parse_files({plain(kNumericDomain), problem}, dialect), ExitedWithCode(1),
                    HasSubstr("problem.pddl: line " + std::to_string(line) +
                              ": the problem holds a second :REQUIREMENTS section"));
      }
    }
  }
}

// A row of the real program's table: a passed section before each section that it could take in.
struct Road {
  const char* name;
  const Sections* domain;
  const Sections* problem;
  Words options;
  const char* witness;  // a plan that the checker accepts
  bool writes_metric;   // in the plan's header
};

const Road kRoads[] = {
    {"FirstRoad",
     &kFirstDomain,
     &kFirstProblem,
     {"-local"},
     "0.001: (GO-FROM-A-TO-THE-PLACE B) [1]\n1.002: (GO-FROM-B-TO-THE-PLACE D) [1]\n",
     false},
    {"NumericRoad", &kNumericDomain, &kNumericProblem, {}, "0.001: (GO A B) [1]\n1.002: (GO B C) [1]\n", true},
};

struct RunRow {
  std::string name;
  const Road* road;
  Task task;
  Task plain;           // the same without the passed section, which the checker reads
  const char* refusal;  // or none, where the files have a plan
};

void PrintTo(const RunRow& row, std::ostream* out) { *out << row.name; }

// Each row varies the place, parentheses, carrier, line end and opening in turn; the rows read in
// the test's process take them in every combination.
Variant variant_of_row(std::size_t row) {
  return {kPlaces[row / 4 % 3], kParentheses[row % 4], kCarriers[row / 3 % 2], kLineEnds[row % 3], kOpenings[row % 5]};
}

std::vector<RunRow> run_rows() {
  std::vector<RunRow> rows;
  for (const Road& road : kRoads) {
    const auto add = [&](const Skipped& section, const Sections& file, std::size_t before, const char* refusal) {
      const Variant variant = variant_of_row(rows.size());
      const std::string text =
          with_line_ends(file_text(file, section_text(section, variant), before), variant.line_end);
      const bool in_domain = &file == road.domain;
      std::string follower = file.sections[before].substr(2, file.sections[before].find(' ') - 2);
      follower[0] = static_cast<char>(follower[0] - 'a' + 'A');
      std::string name = std::string(road.name) + (in_domain ? "Domain" : "") + section.name + "Before" + follower;
      const Task plain_task = {plain(*road.domain), plain(in_domain ? *road.problem : file)};
      rows.push_back({std::move(name), &road,
                      in_domain ? Task{text, plain_task.problem} : Task{plain_task.domain, text}, plain_task, refusal});
    };
    for (const Skipped& section : kSkippedInProblem) {
      for (std::size_t before = 0; before < road.problem->sections.size(); ++before) {
        add(section, *road.problem, before, nullptr);
      }
      if (road.problem == &kFirstProblem) {
        add(section, kFirstProblemWithConstraints, kConstraintsAt, kConstraintsRefused);
      }
    }
    if (road.domain != &kFirstDomain) continue;  // the numeric road reads no passed section in a domain
    for (const Skipped& section : kSkippedInDomain) {
      for (std::size_t before = 0; before < kFirstActionAt + 1; ++before) {
        add(section, *road.domain, before, nullptr);
      }
    }
  }
  return rows;
}

class SkippedSectionRun : public ::testing::TestWithParam<RunRow> {};

// The checker reads no quoted text, nor a passed section but for requirements, so it judges the
// plans by the files without the passed section.
TEST_P(SkippedSectionRun, IsReadAsWithoutIt) {
  const RunRow& row = GetParam();
  Outcome outcome = Workspace(row.task).solve(row.road->options);
  if (row.refusal != nullptr) {
    EXPECT_TRUE(EndsWithoutPlan(outcome, 1, row.refusal));
    return;
  }
  const Workspace plain(row.plain);
  plain.write("witness.txt", row.road->witness);
  ASSERT_THAT(plain.judge("witness.txt"), ::testing::StartsWith("valid"));
  if (outcome.plan) {
    plain.write("plan.txt", *outcome.plan);
    outcome.verdict = plain.judge("plan.txt");
  }
  EXPECT_TRUE(IsSolved(outcome));
  EXPECT_TRUE(!row.road->writes_metric || outcome.header("MetricValue")) << "the metric was passed over";
}

INSTANTIATE_TEST_SUITE_P(EachSectionAndRoad, SkippedSectionRun, ::testing::ValuesIn(run_rows()),
                         [](const auto& info) { return info.param.name; });

// Where a number stands in each file of the numeric road's task.
struct NumberPlace {
  const char* name;
  FileKind file;
  const char* written;  // in the task as stated, with "N" for the number
};

constexpr NumberPlace kNumberPlaces[] = {
    {"Precondition", FileKind::Domain, "(>= (fuel) N)"},
    {"Effect", FileKind::Domain, "(decrease (fuel) N)"},
    {"Init", FileKind::Problem, "(= (fuel) N)"},
    {"Goal", FileKind::Problem, "(>= (fuel) N)"},
};

// The task with a number in `place`, and the line that holds it.
std::pair<Task, int> with_number(const NumberPlace& place, std::string_view number) {
  const std::string written = replaced(place.written, "N", number);
  Task task = {plain(kNumericDomain), plain(kNumericProblem)};
  std::string& file = place.file == FileKind::Domain ? task.domain : task.problem;
  if (place.file == FileKind::Domain) file = replaced(file, replaced(place.written, "N", "1"), written);
  if (place.name == std::string_view("Init")) file = replaced(file, "(= (fuel) 5)", written);
  if (place.name == std::string_view("Goal"))
    file = replaced(file, "(:goal (at c))", "(:goal (and (at c) " + written + "))");
  const auto at = file.find(written);
  return {task, 1 + static_cast<int>(std::count(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(at), '\n'))};
}

const char* file_name(FileKind file) { return file == FileKind::Domain ? "domain.pddl" : "problem.pddl"; }

// A point with a digit on either side is a number, in both dialects.
constexpr const char* kNumbers[] = {"7", "3.25", ".5", "5.", "-.5", "-3", "-2."};
// Each holds a point that no digit stands beside.
constexpr const char* kNoNumbers[] = {".", "-.", "..", "5..", "-..5"};

TEST(Number, HoldsADigitBesideItsPoint) {
  for (const Dialect dialect : {First, Numeric}) {
    for (const NumberPlace& place : kNumberPlaces) {
      for (const char* number : kNumbers) {
        EXPECT_THAT(summary_of(with_number(place, number).first, dialect), HasSubstr(std::string(" ") + number + ")"))
            << place.name << ' ' << number;
      }
    }
  }
}

TEST(NumberDeathTest, WithoutADigitIsRefusedWithTheFileAndTheLine) {
  for (const Dialect dialect : {First, Numeric}) {
    for (const NumberPlace& place : kNumberPlaces) {
      for (const char* number : kNoNumbers) {
        const auto [task, line] = with_number(place, number);
        EXPECT_EXIT(
            parse_files(task, dialect), ExitedWithCode(1),
            HasSubstr(std::string(file_name(place.file)) + ": line " + std::to_string(line) + ": the character '.'"))
            << place.name << ' ' << number;
      }
    }
  }
}

struct NumberRow {
  const NumberPlace* place;
  const char* number;
};

void PrintTo(const NumberRow& row, std::ostream* out) { *out << row.place->name << ' ' << row.number; }

class NumberRun : public ::testing::TestWithParam<NumberRow> {};

TEST_P(NumberRun, IsReadAsWrittenOnTheNumericRoad) {
  const auto& [place, number] = GetParam();
  const auto [task, line] = with_number(*place, number);
  const Workspace workspace(task);
  const Outcome outcome = workspace.solve();
  if (std::ranges::find(kNoNumbers, std::string_view(number)) != std::end(kNoNumbers)) {
    EXPECT_TRUE(EndsWithoutPlan(outcome, 1,
                                std::string(file_name(place->file)) + ": line " + std::to_string(line) +
                                    ": the character '.' belongs to no name or number"));
    return;
  }
  workspace.write("witness.txt", kRoads[1].witness);
  ASSERT_THAT(workspace.judge("witness.txt"), ::testing::StartsWith("valid"));
  EXPECT_TRUE(IsSolved(outcome));
}

// Each number keeps the two steps of the witness possible and the goal in reach.
INSTANTIATE_TEST_SUITE_P(EachPlace, NumberRun,
                         ::testing::Values(NumberRow{&kNumberPlaces[0], "."}, NumberRow{&kNumberPlaces[0], "-."},
                                           NumberRow{&kNumberPlaces[0], ".5"}, NumberRow{&kNumberPlaces[0], "-.5"},
                                           NumberRow{&kNumberPlaces[1], "."}, NumberRow{&kNumberPlaces[1], "-."},
                                           NumberRow{&kNumberPlaces[1], "1."}, NumberRow{&kNumberPlaces[1], ".5"},
                                           NumberRow{&kNumberPlaces[2], "."}, NumberRow{&kNumberPlaces[2], "-."},
                                           NumberRow{&kNumberPlaces[2], "5."}, NumberRow{&kNumberPlaces[2], "3.25"},
                                           NumberRow{&kNumberPlaces[3], "."}, NumberRow{&kNumberPlaces[3], "-."},
                                           NumberRow{&kNumberPlaces[3], ".5"}, NumberRow{&kNumberPlaces[3], "-.5"},
                                           NumberRow{&kNumberPlaces[3], "3."}),
                         [](const auto& info) {
                           std::string name = std::string(info.param.place->name) + "_";
                           for (const char c : std::string_view(info.param.number))
                             name += c == '.' ? "Point" : c == '-' ? "Minus" : std::string(1, c);
                           return name;
                         });

}  // namespace
}  // namespace korvex::testing
