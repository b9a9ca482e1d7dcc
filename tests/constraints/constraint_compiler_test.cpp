/*
 * Parses PDDL fragments, lets `dis_add_constraints` compile their constraints, and checks the
 * global tables that it leaves. The call takes no argument and works on what the parser left in
 * `gparsed`, so parsing comes first. One form ends the program instead.
 */
#include "constraints/constraint_compiler.h"

#include "harness/parsed_text.h"
#include "support/brel.h"

namespace korvex::testing {
namespace {

using ::testing::ElementsAre;

TEST(ConstraintCompiler, PutsMarkersAndViolationFunctionsInFront) {
  parse_sections(Dialect::Numeric, "(:types t) (:predicates (p)) (:action a :precondition (preference pre (p)))", R"(
      (:init (p))
      (:goal (and (forall (?x - t) (preference g (q ?x))) (preference g (p))))
      (:constraints (sometime-before (p) (r))))");
  dis_add_constraints();
  const std::vector<PlOperator>& ops = gparsed.gloaded_ops;
  ASSERT_THAT(names_of(ops), ElementsAre("_G1_ATEND", "_G2_ATEND", "_CONSTRAINTS3_2_SOMETIMEBEFORE",
                                         "_CONSTRAINTS3_1_SOMETIMEBEFORE", "A", "+_PRE0_A"));
  EXPECT_EQ(show(ops[0].effects), "(and (_G1 ?X))");
  EXPECT_EQ(show(ops[2].preconds), "(R)");
  // One number runs through the markers, 0 for the precondition, 1 and 2 for the two preferences
  // `g`, 3 for the constraint, while both `g` share one violation function.
  EXPECT_THAT(names_of(gparsed.gparse_predicates), ElementsAre("_PRE0", "_G1", "_G2", "_CONSTRAINTS3", "P"));
  EXPECT_THAT(names_of(gparsed.gparse_functions), ElementsAre("_PRE_VIO", "_G_VIO", "_CONSTRAINTS_VIO"));
  EXPECT_THAT(shown(gparsed.gorig_initial_facts),
              ElementsAre("(_PRE0)", "(== (_PRE_VIO) 0)", "(== (_G_VIO) 1)", "(== (_CONSTRAINTS_VIO) 1)", "(P)"));
}

TEST(ConstraintCompiler, OnlyWeighsTheCompatibilityConstraintOfStorage) {
  Brel.domain_class = DomainClass::Storage;
  // Digits inside the preference's name give the weight; without any, or under a plain `and`, it
  // is 1e8.
  for (const auto& [name, weight] : {std::pair{"preference x25y", 25.0F}, {"preference xy", 1e8F}, {"and", 1e8F}}) {
    parse_sections(Dialect::Numeric, "",
                   std::string("(:constraints (forall (?a ?b ?c ?d) (") + name + " (always (p)))))");
    dis_add_constraints();
    EXPECT_EQ(compatible_weight, weight);
    // The domain text is empty, so an operator found here would come from the constraint.
    EXPECT_TRUE(gparsed.gloaded_ops.empty());
  }
}

TEST(ConstraintCompilerDeathTest, RefusesAPreferenceOverSeveralConstraints) {
  parse_sections(Dialect::Numeric, "", "(:constraints (preference p (and (always (a)) (sometime (b)))))");
  EXPECT_EXIT(dis_add_constraints(), ::testing::ExitedWithCode(1), "connective is ATOM, AND, or FORALL");
}

}  // namespace
}  // namespace korvex::testing
