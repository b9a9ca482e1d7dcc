// Rules of derived predicates over atoms that actions make, as steps, quantified effects and timed
// literals make them; negated conditions on atoms that nothing can make. Grounding and the plan
// check leave out what can never hold, and must keep everything else.
#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

constexpr const char* kReach = R"(
  (:derived (reach ?x) (start ?x))
  (:derived (reach ?x) (exists (?y - node) (and (reach ?y) (link ?y ?x)))))";

std::string domain(const std::string& name, const std::string& requirements, const std::string& predicates,
                   const std::string& actions) {
  return "(define (domain " + name + ") (:requirements :strips :typing :derived-predicates " + requirements +
         ") (:types node) (:predicates (link ?a ?b - node) (start ?x - node) (reach ?x - node) " + predicates + ")" +
         kReach + actions + ")";
}

std::string problem(const std::string& name, const std::string& facts, const std::string& goal) {
  return "(define (problem line) (:domain " + name + ") (:objects n1 n2 n3 n4 n5 - node) (:init (start n1) " + facts +
         ") (:goal " + goal + "))";
}

TEST(DerivedOverMadeAtoms, AreSolved) {
  const std::pair<const char*, Task> cases[] = {
      // FLAG needs a link that no step can build, and so always may.
      {"steps and a link that is never built",
       {domain("growing", ":negative-preconditions", "(edge ?a ?b - node) (far ?a ?b - node) (flagged ?x - node)", R"(
          (:action build :parameters (?a ?b - node)
            :precondition (and (edge ?a ?b) (not (link ?a ?b))) :effect (link ?a ?b))
          (:action flag :parameters (?a ?b - node)
            :precondition (and (far ?a ?b) (not (link ?a ?b)) (reach ?a)) :effect (flagged ?b)))"),
        problem("growing", "(edge n1 n2) (edge n2 n3) (edge n3 n4) (edge n2 n5) (far n3 n5)",
                "(and (reach n4) (flagged n5))")}},
      {"a quantified effect",
       {domain("bridging", ":negative-preconditions :conditional-effects", "(edge ?a ?b - node) (open ?a - node)", R"(
          (:action bridge :parameters (?a - node)
            :precondition (and (reach ?a) (not (open ?a)))
            :effect (and (open ?a) (forall (?b - node) (when (edge ?a ?b) (link ?a ?b))))))"),
        problem("bridging", "(edge n1 n2) (edge n2 n3) (edge n3 n4) (edge n2 n5)", "(and (reach n4) (reach n5))")}},
      {"a timed literal",
       {domain("ferry", ":durative-actions :timed-initial-literals", "(visited ?x - node)", R"(
          (:durative-action visit :parameters (?x - node) :duration (= ?duration 1)
            :condition (at start (reach ?x)) :effect (at end (visited ?x))))"),
        problem("ferry", "(link n1 n2) (at 5 (link n2 n3))", "(visited n3)")}},
  };
  for (const auto& [name, task] : cases) EXPECT_TRUE(IsSolved(solve(task))) << name;
}

}  // namespace
}  // namespace korvex::testing
