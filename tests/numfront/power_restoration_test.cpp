/*
 * A cut-down domain text is parsed into the global gparsed, tested for the shape that the
 * rewriting expects, and then rewritten in place. The rewriting replaces negated CLOSED and
 * AFFECTED literals by positive NOT- predicates and keeps those in step with the originals. The
 * second test changes one detail of the text at a time and expects the shape test to refuse each
 * result.
 */
#include "numfront/power_restoration.h"

#include "harness/parsed_text.h"

namespace korvex::testing {
namespace {

using ::testing::ElementsAre;

// No more of a network than the rewriting looks at.
const std::string kSkeleton = R"(
    (:types device side line)
    (:constants earth - device side1 side2 - side)
    (:predicates (closed ?d - device) (breaker ?d - device) (affected ?d - device) (faulty ?l - line) (manned)
                 (unsafe ?d - device ?s - side) (ext ?l - line ?d - device ?s - side)
                 (con ?d - device ?s - side ?e - device ?t - side))
    (:derived (affected ?d - device) (breaker ?d))
    (:action wait :effect (forall (?b - device) (when (manned) (not (closed ?b)))))
    (:action close :parameters (?x - device) :effect (closed ?x)
      :precondition (and (manned) (not (closed ?x)) (forall (?b - device) (not (affected ?b))))))";

TEST(PowerRestoration, KeepsComplementsOfClosedAndAffected) {
  parse_sections(Dialect::Numeric, kSkeleton, R"(
      (:objects on off - device l - line) (:init (closed on))
      (:goal (and (forall (?v - device) (manned)) (forall (?v - device) (not (affected ?v))))))");
  ASSERT_TRUE(has_power_restoration_shape(gparsed));
  rewrite_power_restoration();
  const std::vector<PlOperator>& ops = gparsed.gloaded_ops;
  // The checks below index the operators by position, so a wrong count or order has to stop the
  // test here. The new rules stand in front, and the declared operators follow in reverse order.
  ASSERT_THAT(names_of(ops),
              ElementsAre("deripred-3>NOT-UNSAFE", "deripred-2>NOT-AFFECTED", "CLOSE", "WAIT", "deripred-1>AFFECTED"));
  EXPECT_THAT(show(ops[0].preconds), HasSubstr("(not (= ?SX SIDE1)) (all ?L:LINE (or (not (EXT ?L ?X SIDE2))"));
  EXPECT_EQ(show(ops[2].preconds), "(and (MANNED) (NOT-CLOSED ?X) (all ?B:DEVICE (NOT-AFFECTED ?B)))");
  // An effect that adds CLOSED must also delete its complement, and one that deletes CLOSED must
  // add it, under the same quantifier and condition. Otherwise both facts, or neither, could hold
  // for a device.
  EXPECT_EQ(show(ops[2].effects), "(and (CLOSED ?X) (not (NOT-CLOSED ?X)))");
  EXPECT_EQ(show(ops[3].effects), "(all ?B:DEVICE (when (MANNED) (and (not (CLOSED ?B)) (NOT-CLOSED ?B))))");
  // Devices that are not closed at the start get the complement, the constant EARTH included. No
  // NOT-AFFECTED fact is listed, since a rule derives that predicate.
  EXPECT_THAT(shown(gparsed.gorig_initial_facts), ElementsAre("(NOT-CLOSED EARTH)", "(NOT-CLOSED OFF)", "(CLOSED ON)"));
  EXPECT_EQ(show(gparsed.gorig_goal_facts.sons.at(1)), "(all ?V:DEVICE (NOT-AFFECTED ?V))");
}

TEST(PowerRestoration, RecognisesNoDomainOfAnotherShape) {
  // Names count as well as structure: another action name or another variable in place of ?b is
  // refused, and so is a missing FAULTY, although no action here uses it.
  const std::pair<const char*, const char*> changes[] = {
      {"(:derived (affected ?d - device) (breaker ?d))", ""},
      {"(and (manned) (not", "(and (not"},
      {"(when (manned) (not (closed ?b)))", "(not (closed ?b))"},
      {":action close", ":action shut"},
      {"(faulty ?l - line)", ""},
      {"?b", "?other"},
  };
  for (const auto& [from, to] : changes) {
    parse_sections(Dialect::First, replaced(kSkeleton, from, to));
    EXPECT_FALSE(has_power_restoration_shape(gparsed)) << from;
  }
}

}  // namespace
}  // namespace korvex::testing
