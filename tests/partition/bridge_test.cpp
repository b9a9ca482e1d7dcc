/*
 * Runs made-up searches through search_in_child and checks which globals the parent holds
 * afterwards. A good search hands back its plan and end state, while its other changes stay in the
 * child. A failed one must empty the plan, keep the earlier end state and leave no child process.
 */
#include "partition/bridge.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>

#include <functional>
#include <new>
#include <utility>

#include "numfront/connectivity.h"
#include "numsearch/search.h"
#include "support/brel.h"
#include "support/fatal.h"

namespace korvex {
namespace {

using ::testing::ElementsAre;

// Two operators, three facts and one fluent, for the made-up searches below to talk about.
void make_tables() {
  // These sizes bound a valid reply: operators 0 and 1, facts 0 to 2, and one entry each in f_D
  // and f_V.
  gop_conn.resize(2);
  dis_gft_conn.resize(3);
  dis_gfl_conn.resize(1);
  dis_ginitial_state = {{0}, {0}, {0}};
}

bool find_a_plan() {
  dis_gplan_ops = {1, 0, 1};
  dis_dorsk_sol = {{2, 1}, {1}, {2.5F}};
  return true;
}

TEST(Bridge, OnlyThePlanAndTheEndStateComeBack) {
  make_tables();
  ASSERT_TRUE(search_in_child([] {
    dis_ginitial_state.F.clear();
    return find_a_plan();
  }));
  EXPECT_THAT(dis_gplan_ops, ElementsAre(1, 0, 1));
  EXPECT_THAT(dis_dorsk_sol.F, ElementsAre(2, 1));
  EXPECT_THAT(dis_dorsk_sol.f_D, ElementsAre(1));
  EXPECT_THAT(dis_dorsk_sol.f_V, ElementsAre(2.5F));
  EXPECT_THAT(dis_ginitial_state.F, ElementsAre(0));
}

TEST(Bridge, ChildThatGoesWrongLeavesNoPlanAndNoProcess) {
  make_tables();
  so_signal_management();
  const std::pair<const char*, std::function<void()>> mishaps[] = {
      {"killed", [] { raise(SIGKILL); }},
      {"out of memory", [] { std::get_new_handler()(); }},
      {"ends before it replies", [] { end_run(ExitStatus::Finished); }},
      {"unknown operator", [] { dis_gplan_ops = {2}; }},
      {"unknown fact", [] { dis_dorsk_sol.F = {3}; }},
      {"short state", [] { dis_dorsk_sol.f_D.clear(); }},
  };
  for (const auto& mishap : mishaps) {
    SCOPED_TRACE(mishap.first);
    // Fills the parent's plan and end state first, so that the checks below can tell cleared from
    // kept.
    ASSERT_TRUE(search_in_child(find_a_plan));
    EXPECT_FALSE(search_in_child([&] {
      // Plan and fact are both within range, so the mishap alone can spoil the reply.
      dis_gplan_ops = {0};
      dis_dorsk_sol.F = {0};
      mishap.second();
      return true;
    }));
    EXPECT_TRUE(dis_gplan_ops.empty());
    EXPECT_THAT(dis_dorsk_sol.F, ElementsAre(2, 1));
    // With no children left waitpid returns -1; a running child would give 0 and an unreaped one
    // its process id.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  }
}

}  // namespace
}  // namespace korvex
