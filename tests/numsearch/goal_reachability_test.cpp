// Which facts could be goals from a state: one relaxed graph for all of them, against an evaluation
// for each with the fact as its one goal.
#include <functional>

#include "numsearch/hand_built_task.h"
#include "numsearch/hooks.h"
#include "numsearch/settings.h"
#include "support/brel.h"

namespace korvex::testing {
namespace {

// From fact 0, a chain to 1 and 2, and to 3 a slow step that its deadline rules out where the
// graph arrives at it first and a faster way through 1 that meets it. Fact 4 is out of reach, and
// so is any growth of fluent 1.
void build_task() {
  start_task(5, 2);
  add_action({.PC = {0}, .A = {1}, .IN = {by(0, 1)}});
  add_action({.PC = {1}, .A = {2}});
  add_action({.PC = {0}, .A = {3}, .duration = 10});
  add_action({.PC = {1}, .A = {3}});
}

struct Case {
  const char* what;
  std::function<void()> setting;
  std::vector<bool> reachable;  // facts 0 to 4
};

TEST(GoalReachability, AnswersForEachFactWhatItsOwnEvaluationSays) {
  const Case cases[] = {
      {"by reach alone", [] {}, {true, true, true, true, false}},
      {"a known goal out of reach", [] { dis_known_iga_list = {4}; }, {false, false, false, false, false}},
      {"a known goal in reach", [] { dis_known_iga_list = {2}; }, {true, true, true, true, false}},
      {"a numeric goal in reach", [] { set_numeric_goal(at_least(0, 1)); }, {true, true, true, true, false}},
      {"a numeric goal out of reach", [] { set_numeric_goal(at_least(1, 1)); }, {false, false, false, false, false}},
      {"a deadline met only by a later layer",
       [] {
         makespan_mode = true;
         within_deadlines = {{3, 5}};
       },
       {true, true, true, false, false}},
      {"a deadline on a fact out of reach",
       [] {
         makespan_mode = true;
         within_deadlines = {{4, 5}};
       },
       {true, true, true, true, false}},
      {"the symmetry control",
       [] {
         SymmLagrangian = true;
         symmetry_hooks.symm_constraint_eval = [](const dis_State&, int goal) { return goal == 2 ? kDeadEnd : 1; };
       },
       {true, true, false, true, true}},
  };
  const std::vector<int> facts = {0, 1, 2, 3, 4};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    build_task();
    dis_known_iga_list.clear();
    dis_gfnumeric_goal.clear();
    within_deadlines.clear();
    makespan_mode = SymmLagrangian = false;
    test.setting();
    const dis_State start = state_of({0}, {0, 0});

    EXPECT_EQ(reachable_as_goals(start, facts), test.reachable);
    for (const int fact : facts) {
      dis_gflogic_goal = {fact};
      EXPECT_EQ(dis_get_1P(start) != kDeadEnd, test.reachable[fact]) << "fact " << fact;
    }
  }
}

}  // namespace
}  // namespace korvex::testing
