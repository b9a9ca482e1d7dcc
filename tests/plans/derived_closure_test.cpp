// The plan check's derived atoms over atoms that the steps make: a step changes them in both
// directions, and a rule may read them negated. Every verdict is the independent checker's too.
#include "harness/run_korvex.h"
#include "harness/written_plans.h"
#include "pddl/parser/parser.h"
#include "pddl/stated/stated_task.h"
#include "plans/plan_check.h"

namespace korvex::testing {
namespace {

// Links are built along edges and cut again. A node is reached along built links from N1, and
// lonely while no link ends at it.
const Task kLinks = {R"(
(define (domain links) (:requirements :strips :typing :negative-preconditions :derived-predicates)
  (:types node)
  (:predicates (edge ?a ?b - node) (link ?a ?b - node) (start ?x - node) (reach ?x - node) (lonely ?x - node))
  (:derived (reach ?x) (start ?x))
  (:derived (reach ?x) (exists (?y - node) (and (reach ?y) (link ?y ?x))))
  (:derived (lonely ?x) (not (exists (?y - node) (link ?y ?x))))
  (:action build :parameters (?a ?b - node) :precondition (and (edge ?a ?b) (not (link ?a ?b))) :effect (link ?a ?b))
  (:action cut :parameters (?a ?b - node) :precondition (link ?a ?b) :effect (not (link ?a ?b)))))",
                     R"(
(define (problem chain) (:domain links) (:objects n1 n2 n3 n4 - node)
  (:init (start n1) (edge n1 n2) (edge n2 n3) (edge n3 n4))
  (:goal (and (reach n3) (lonely n4)))))"};

TEST(DerivedClosure, FollowsWhatEachStepChanges) {
  const Workspace workspace(kLinks);
  load_ops_file(workspace.path("domain.pddl"), Dialect::Numeric);
  load_fct_file(workspace.path("problem.pddl"), Dialect::Numeric);
  keep_stated_task();
  const std::pair<const char*, const char*> cases[] = {
      {"build n1 n2; build n2 n3", ""},
      {"build n2 n3; build n1 n2", ""},
      {"build n1 n2; build n2 n3; cut n1 n2", "goal"},
      {"build n1 n2; build n2 n3; cut n1 n2; build n1 n2", ""},
      {"build n1 n2; build n2 n3; build n3 n4", "goal"},
      {"build n1 n2; build n2 n3; build n3 n4; cut n3 n4", ""},
      {"build n1 n3", "condition"},
  };
  for (const auto& [text, fault] : cases) {
    const WrittenPlan plan = plan_of(text);
    workspace.write("plan.txt", text_of(plan));
    const Verdict verdict = check_plan(plan);
    EXPECT_EQ(verdict.valid(), std::string_view(fault).empty()) << text << ": " << verdict.fault;
    EXPECT_THAT(verdict.fault, HasSubstr(fault)) << text;
    EXPECT_THAT(workspace.judge("plan.txt"), ::testing::StartsWith(verdict.valid() ? "valid" : "invalid")) << text;
  }
}

}  // namespace
}  // namespace korvex::testing
