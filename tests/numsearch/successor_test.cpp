/*
 * Builds small tasks by hand in global tables and checks what one operator turns a state into.
 * start_task sizes the tables, the add functions fill them and return an operator index, and
 * dis_result_to_dest writes the state that follows or returns false when the operator is refused.
 * The last test adds rules, whose facts are worked out afresh for each new state.
 */
#include "numsearch/successor.h"

#include "numfront/priority.h"
#include "numsearch/derived_facts.h"
#include "numsearch/hand_built_task.h"
#include "support/brel.h"

namespace korvex::testing {
namespace {

TEST(Successor, KeepsTheOrderOfFactsAndLetsAnAddWinOverADelete) {
  start_task(6);
  // The third effect needs fact 4 and stays out. Facts 3 and 0 go, 2 and 1 keep their places, then
  // 5 is appended and 0 comes back at the end, while 1 is not doubled.
  const int op = add_operator({{.PC = {3}, .A = {5}, .D = {3, 0}}, {.PC = {1}, .A = {0, 1}}, {.PC = {4}, .D = {2}}});
  dis_State next;
  ASSERT_TRUE(dis_result_to_dest(next, state_of({3, 0, 2, 1}), op));
  EXPECT_THAT(next.F, ElementsAre(2, 1, 5, 0));
  // None of facts 3, 1 and 4 holds here, so no effect fires.
  EXPECT_FALSE(dis_result_to_dest(next, state_of({0, 2}), op)) << "marks were left behind";
}

TEST(Successor, CombinesUpdatesOrRefusesTheOperator) {
  struct Case {
    const char* what;
    std::vector<Effect> effects;
    float result;
  };
  // Fluent 0 starts at 5 and fluent 1 has no value. In the first case both increases read the old
  // 5, so 5 + 2 + (5 + 1) = 13. kUnset as a result means refusal.
  const Case cases[] = {
      {"increases add up and read the source", {{.IN = {by(0, 2)}}, {.IN = {{0, 0, 1}}}}, 13},
      {"equal assignments", {{.AS = {by(0, 7)}}, {.AS = {by(0, 7)}}}, 7},
      {"an assignment after an increase", {{.IN = {by(0, 2)}}, {.AS = {by(0, 1)}}}, 1},
      {"different assignments", {{.AS = {by(0, 7)}}, {.AS = {by(0, 8)}}}, kUnset},
      {"an assignment with an increase", {{.IN = {by(0, 2)}, .AS = {by(0, 1)}}}, kUnset},
      {"an increase without a value", {{.IN = {by(1, 2)}}}, kUnset},
      {"a source without a value", {{.AS = {{0, 1, 0}}}}, kUnset},
      {"a test without a value", {{.A = {0}}, {.f_PC = {at_least(1, 0)}}}, kUnset},
      {"an illegal effect that fires", {{.A = {0}}, {.illegal = true}}, kUnset},
      {"an illegal effect that does not", {{.A = {0}}, {.f_PC = {at_least(0, 6)}, .illegal = true}}, 5},
      {"no effects", {}, kUnset},
  };
  start_task(1, 2);
  for (const auto& [what, effects, result] : cases) {
    dis_State next;
    const bool applies = dis_result_to_dest(next, state_of({}, {5}), add_operator(effects));
    EXPECT_EQ(applies ? next.f_V[0] : kUnset, result) << what;
  }
}

TEST(Successor, OnlyTheSearchesFunctionMindsPriorities) {
  start_task(1);
  const int op = add_action({.A = {0}});
  Brel.dis_road = true;
  priority = {kVariantPriority};
  dis_State next;
  EXPECT_FALSE(dis_result_to_dest(next, state_of({}), op));
  EXPECT_TRUE(dis_result_to_dest0(next, state_of({}), op));
}

TEST(DerivedFacts, AreRecomputedFromRulesWhoseConditionsAllHold) {
  enum { kAlways, kChained, kRich, kLit, kSwitch };
  start_task(5, 1);
  add_action({.A = {kAlways}, .rule = true});
  // This rule comes before the one that gives kLit, so a single pass in table order would miss
  // kChained.
  add_action({.PC = {kLit, kAlways}, .A = {kChained}, .rule = true});
  add_action({.A = {kRich}, .f_PC = {at_least(0, 10)}, .rule = true});
  const int rule = add_action({.PC = {kSwitch}, .A = {kLit}, .rule = true});
  const int sell = add_action({.D = {kSwitch}, .IN = {by(0, 10)}});
  Brel.derived_predicates = true;
  always_true_DPop();
  dis_set_DPft_flag();

  dis_State closed;
  // kRich is dropped although the source state holds it, because fluent 0 is 0 and its rule asks
  // for 10.
  ASSERT_TRUE(dis_result_to_dest(closed, state_of({kSwitch, kRich}, {0}), kNoOperator));
  EXPECT_THAT(closed.F, ElementsAre(kAlways, kChained, kLit, kSwitch));
  dis_State next;
  EXPECT_FALSE(dis_result_to_dest(next, closed, rule));
  ASSERT_TRUE(dis_result_to_dest(next, closed, sell));
  EXPECT_THAT(next.F, ElementsAre(kAlways, kRich));
}

}  // namespace
}  // namespace korvex::testing
