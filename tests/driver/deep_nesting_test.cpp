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

}  // namespace
}  // namespace korvex::testing
