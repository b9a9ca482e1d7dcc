// Invariant groups, transition graphs and accompany groups.
#include "harness/numeric_task.h"
#include "numsearch/analysis/accompany_groups.h"
#include "numsearch/analysis/invariants.h"
#include "numsearch/analysis/transition_graphs.h"
#include "pddl/grounding/name_tables.h"

namespace korvex::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// "TYPE: PREDICATE/POSITION ..." for each group.
Words shown_groups() {
  // An element's number is the argument position that holds the group's object, so ON/0 in a CAT
  // group stands for the cat. A group without an object type is shown as "-", and its LAMP element
  // has the position -1.
  Words texts;
  for (const InvariantGroup& group : invariantGroup) {
    std::string text = group.type == kNoObjectType ? "-:" : gtypes[group.type].name + ":";
    for (const InvariantElement& element : group.elements) {
      text += " " + gpredicates[element.atom.predicate].name + "/" + std::to_string(element.arg_pos);
    }
    texts.push_back(text);
  }
  return texts;
}

// A cat walks a line of spots, S1 in the hall and the others in the den. Wherever it sits down it
// is on a spot and inside that spot's room.
Task house() {
  // PART ties each spot to one room, which makes the room follow from the spot. SIT needs the lamp
  // at the chosen spot, and SHINE moves the lamp along NEXT, so where the cat can sit down depends
  // on how far the lamp has come.
  return task_of(R"((:requirements :typing) (:types cat spot room)
      (:predicates (inside ?c - cat ?r - room) (on ?c - cat ?s - spot) (awake ?c - cat)
                   (part ?s - spot ?r - room) (next ?s ?t - spot) (lamp ?s - spot))
      (:action rise :parameters (?c - cat ?s - spot ?r - room) :precondition (and (on ?c ?s) (inside ?c ?r) (part ?s ?r))
        :effect (and (awake ?c) (not (on ?c ?s)) (not (inside ?c ?r))))
      (:action sit :parameters (?c - cat ?s - spot ?r - room) :precondition (and (awake ?c) (lamp ?s) (part ?s ?r))
        :effect (and (not (awake ?c)) (on ?c ?s) (inside ?c ?r)))
      (:action shine :parameters (?s ?t - spot) :precondition (and (lamp ?s) (next ?s ?t))
        :effect (and (lamp ?t) (not (lamp ?s)))))",
                 R"((:objects tom - cat s1 s2 s3 - spot hall den - room)
      (:init (on tom s1) (inside tom hall) (lamp s1) (next s1 s2) (next s2 s3) (part s1 hall) (part s3 den) (part s2 den))
      (:goal (inside tom den)))");
}

TEST(DomainAnalysis, FindsGroupsAndTheirGraphs) {
  ground_numeric(house());
  // One lamp fact holds at a time whatever the spot, so that group belongs to no object. RISE and
  // SIT exchange AWAKE for an ON fact and an INSIDE fact together, which gives the cat two groups
  // that share AWAKE.
  EXPECT_THAT(shown_groups(), UnorderedElementsAre("-: LAMP/-1", "CAT: ON/0 AWAKE/0", "CAT: INSIDE/0 AWAKE/0"));

  const int lamp_id = state_group_of(fact_named("(LAMP S1)"));
  const TransitiveGraph& lamp = transitiveGraph.at(lamp_id);
  const auto lamp_at = [&](const char* fact) { return lamp.node_of(fact_named(fact)); };
  // NEXT links S1 to S2 and S2 to S3 with no way back, so the lamp has two edges and none leaves
  // S3.
  EXPECT_EQ(lamp.edge_list.size(), 2U);
  // front() on an empty list is undefined, so the size is asserted first.
  ASSERT_EQ(lamp.edges_from(lamp_at("(LAMP S2)")).size(), 1U);
  EXPECT_EQ(lamp.edges_from(lamp_at("(LAMP S2)")).front().to, lamp_at("(LAMP S3)"));
  EXPECT_TRUE(lamp.edges_from(lamp_at("(LAMP S3)")).empty());

  const int rooms_id = state_group_of(fact_named("(INSIDE TOM DEN)"));
  const TransitiveGraph& rooms = transitiveGraph.at(rooms_id);
  // The dependency is recorded on both sides, and the two lists have to agree.
  EXPECT_THAT(rooms.depends_on, Contains(lamp_id));
  EXPECT_THAT(lamp.depended_by, Contains(rooms_id));
  for (const TransitiveEdge& edge : rooms.edges_from(rooms.node_of(fact_named("(AWAKE TOM)")))) {
    const bool into_den = rooms.nodes[edge.to] == fact_named("(INSIDE TOM DEN)");
    // Two SIT operators lead into the den, at S2 and at S3. They need different lamp facts, so no
    // precondition is common to the edge. The hall has S1 alone, so its single operator keeps
    // (LAMP S1).
    EXPECT_EQ(edge.ops.size(), into_den ? 2U : 1U);
    EXPECT_EQ(fact_names(edge.common_pre), into_den ? Words{} : Words{"(LAMP S1)"});
  }
}

TEST(DomainAnalysis, HandsOutEachSlaveOfAMasterOnce) {
  ground_numeric(house());
  ASSERT_EQ(accompanyGroup.size(), 1U);
  EXPECT_EQ(gtypes[accompanyGroup[0].master_type].name, "ROOM");
  EXPECT_EQ(gtypes[accompanyGroup[0].slave_type].name, "SPOT");

  const int in_den = fact_named("(INSIDE TOM DEN)");
  // The den has two spots, S2 and S3, for three copies of the same goal. Two copies become ON
  // facts, one for each spot, and the remaining one stays as it is. The lamp goal between them
  // keeps its place and is not touched.
  std::vector<int> goals = {in_den, in_den, fact_named("(LAMP S2)"), in_den};
  reduce_master_fact_in_state(goals);
  EXPECT_THAT(fact_names(goals), ElementsAre("(INSIDE TOM DEN)", "(ON TOM S2)", "(LAMP S2)", "(ON TOM S3)"));
}

TEST(DomainAnalysis, TypesConstantsAndEffectVariables) {
  // No action parameter names a box or a bell. The type BOX has to come from the constant BIG in
  // PUSH, and BELL from the variable that the effect of SWING quantifies.
  ground_numeric(task_of(R"((:requirements :adl) (:types side box bell) (:constants left right - side big - box)
      (:predicates (lies ?b - box ?s - side) (hangs ?b - bell ?s - side))
      (:action push :parameters () :precondition (lies big left) :effect (and (lies big right) (not (lies big left))))
      (:action swing :parameters (?s ?t - side)
        :effect (forall (?b - bell) (when (hangs ?b ?s) (and (hangs ?b ?t) (not (hangs ?b ?s)))))))",
                         "(:objects ding - bell) (:init (lies big left) (hangs ding left)) (:goal (lies big right))"));
  EXPECT_THAT(shown_groups(), UnorderedElementsAre("BOX: LIES/0", "BELL: HANGS/0"));
  // One graph for BIG and one for DING, the single members of their types.
  EXPECT_EQ(transitiveGraph.size(), 2U);
}

TEST(DomainAnalysis, TakesAFullyGroundedDomainOfAnySize) {
  constexpr int kChains = 300;
  std::string predicates, actions, start;
  // Each chain has two predicates without arguments and one action that exchanges OFF for ON. It
  // shares nothing with the other chains, so it must yield one group and one graph of its own.
  for (int chain = 0; chain < kChains; ++chain) {
    const std::string n = std::to_string(chain);
    predicates += "(off" + n + ") (on" + n + ")";
    actions += "(:action a" + n + " :parameters () :precondition (off" + n + ") :effect (and (on" + n + ") (not (off" +
               n + "))))";
    start += "(off" + n + ")";
  }
  ground_numeric(task_of("(:predicates " + predicates + ")" + actions, "(:init " + start + ") (:goal (on0))"));
  EXPECT_EQ(size_of(invariantGroup), kChains);
  EXPECT_EQ(size_of(transitiveGraph), kChains);
}

}  // namespace
}  // namespace korvex::testing
