#include "partition/generic/verification.h"

#include <utility>

#include "constraints/constraint_table.h"
#include "numsearch/heuristic.h"
#include "numsearch/search.h"
#include "numsearch/settings.h"
#include "numsearch/successor.h"
#include "plans/joined_plan.h"
#include "plans/plan_check.h"
#include "plans/plan_file.h"
#include "plans/scheduling/dependencies.h"
#include "support/brel.h"

namespace korvex {
namespace {

bool advance(int op) {
  if (!dis_result_to_dest(dis_dorsk_sol, dis_ginitial_state, op)) return false;
  std::swap(dis_ginitial_state, dis_dorsk_sol);
  return true;
}

bool only_opens_a_window(int op) {
  return gop_conn[op].is_timed_literal() && !first_effect(op).A.empty() && first_effect(op).D.empty();
}

bool replay_steps() {
  const int duration_fl = find_duration_fluent();
  for (PlanStep& step : esp_solution) {
    // An instantaneous step would leave the duration of the step before it there.
    if (duration_fl != kNoFluent) dis_ginitial_state.f_V[duration_fl] = 0;
    if (!advance(step.op)) return false;
    if (duration_fl != kNoFluent) step.duration = dis_ginitial_state.f_V[duration_fl];
  }
  return true;
}

// Nothing deletes the fact that a goal action adds, though a later step may undo what it stood for.
bool disjunctive_goal_holds(const dis_State& state) {
  bool is_disjunctive = false;
  for (const OpConn& op : gop_conn) {
    if (!op.is_goal_action() || op.E.empty()) continue;
    if (is_applicable(state, op.E.front())) return true;
    is_disjunctive = true;
  }
  return !is_disjunctive;
}

// The heuristic is the goal test, because a marker goal counts as reached without being true.
bool reaches_whole_goal(const dis_State& state) {
  dis_gflogic_goal = saved_dis_gflogic_goal;
  dis_gfnumeric_goal = saved_dis_gfnumeric_goal;
  dis_known_iga_list.clear();
  return dis_get_1P(state) == 0 && disjunctive_goal_holds(state);
}

}  // namespace

bool verify_plan(const dis_State& start) {
  dis_ginitial_state = start;
  for (const PlanStep& step : esp_solution) {
    if (only_opens_a_window(step.op)) advance(step.op);
  }
  if (Brel.derived_predicates) advance(kNoOperator);
  if (!replay_steps() || !reaches_whole_goal(dis_ginitial_state)) return false;
  dis_dorsk_sol = dis_ginitial_state;
  std::erase_if(esp_solution, [](const PlanStep& step) { return !is_written_operator(step.op); });
  return true;
}

}  // namespace korvex
