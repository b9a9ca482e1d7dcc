// Every stage recurses over formulas, so each kind is nested up to the parser's bound and far beyond.
#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

const Task kLamp = {
    R"((define (domain lamp) (:requirements :adl :fluents :constraints) (:predicates (wired) (lit)) (:functions (bill))
         (:action switch-on :parameters () :precondition (wired) :effect (and (lit) (increase (bill) 1)))))",
    R"((define (problem dusk) (:domain lamp) (:init (wired) (= (bill) 0)) (:goal (lit))
         (:constraints (always (wired))) (:metric minimize (bill))))"};

struct Nesting {
  decltype(with_domain)* edit;
  std::string before, core, level;

  Task to_depth(int depth) const {
    return edit(kLamp, before + core, before + repeated(level, depth) + core + repeated(")", depth));
  }
};

TEST(DeepNesting, GetsAPlanOrASyntaxError) {
  const Nesting cases[] = {
      {with_domain, ":precondition ", "(wired)", "(or "},
      {with_domain, "(increase (bill) ", "1", "(+ 0 "},
      {with_problem, "(:goal ", "(lit)", "(not "},
      {with_problem, "(always ", "(wired)", "(and "},
      {with_problem, "(:constraints ", "(always (wired))", "(and "},
      {with_problem, "minimize ", "(bill)", "(* 1 "},
  };
  for (const Nesting& nesting : cases) {
    SCOPED_TRACE(nesting.before);
    // The checker has no stack for this depth under the sanitizers, but there is only one plan.
    EXPECT_THAT(solve(nesting.to_depth(1990)).plan, ::testing::Optional(HasSubstr("(SWITCH-ON)")));
    EXPECT_TRUE(EndsWithoutPlan(solve(nesting.to_depth(30000)), 1, "syntax error"));
  }
}

// The report names the limit, and counts what the file does not write as parentheses too.
TEST(DeepNesting, IsReportedWithItsLimit) {
  const std::string parentheses = "nested deeper than the limit of 2000 parentheses";
  const std::string levels = "nested deeper than the limit of 2000 levels";
  const std::string variables = repeated("?v ", 2100);
  const struct {
    const char* name;
    Task task;
    std::string message;
  } cases[] = {
      {"Goal", Nesting{with_problem, "(:goal ", "(lit)", "(not "}.to_depth(2001),
       "goal definition expected\nthe file is " + parentheses},
      {"Precondition", Nesting{with_domain, ":precondition ", "(wired)", "(or "}.to_depth(2001), parentheses},
      {"QuantifiedVariables", with_problem(kLamp, "(:goal (lit))", "(:goal (forall (" + variables + ") (lit)))"),
       levels},
      {"Implications",
       with_problem(kLamp, "(:goal (lit))",
                    "(:goal " + repeated("(imply (lit) ", 1001) + "(lit)" + repeated(")", 1001) + ")"),
       levels},
  };
  for (const auto& [name, task, message] : cases) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(EndsWithoutPlan(solve(task), 1, message));
  }
}

}  // namespace
}  // namespace korvex::testing
