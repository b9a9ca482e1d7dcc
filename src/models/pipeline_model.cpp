// Pipelines with deadlines as preferences or constraints. The goals are taken by deadline, and
// hill-climbing minds those still to come, because one push moves every batch in a pipe.
#include <algorithm>

#include "models/frame.h"
#include "models/models.h"
#include "numsearch/heuristic.h"
#include "numsearch/hooks.h"
#include "numsearch/settings.h"
#include "partition/goal_prefixes.h"
#include "partition/task_reading.h"
#include "plans/joined_plan.h"
#include "plans/plan_writers.h"
#include "plans/scheduling/schedulers.h"
#include "support/brel.h"
#include "support/scoped_value.h"

namespace korvex {
namespace {

constexpr int kActiveGoalWeight = 1000;
constexpr float kNoDeadline = 65535;

// The distance to the active goals first, that to the saved goals after them second.
int evaluate_combine_qet(const dis_State& state) {
  const int active = dis_get_1P(state);
  if (active == kDeadEnd) return kDeadEnd;
  const std::vector<int>& goals = saved_dis_gflogic_goal;
  const ScopedValue later_goals(dis_gflogic_goal, {goals.rbegin(), goals.rend() - size_of(dis_gflogic_goal)});
  const int later = dis_get_1P(state);
  if (later == kDeadEnd) return kDeadEnd;
  const int value = active * kActiveGoalWeight + later;
  return value < kActiveGoalWeight ? 0 : value;
}

// The one fact that a record's first condition consists of, if it is that simple.
std::optional<int> sole_condition(const dis_ConConn& constraint) {
  const std::optional<int> fact = first_precondition(constraint);
  return fact && dis_gef_conn[constraint.achievers.front()].PC.size() == 1 ? fact : std::nullopt;
}

// The last record about a goal wins.
float deadline_of(int goal) {
  float deadline = kNoDeadline;
  for (const dis_ConConn& constraint : dis_gcon_conn) {
    if (constraint.connective == ConKind::Within && sole_condition(constraint) == goal) deadline = constraint.time1;
  }
  return deadline;
}

// The active goals are always a prefix of the saved ones, which `evaluate_combine_qet` relies on.
void subgoal_inc_planning_tavelo() {
  model_hooks.evaluate_combine_qet = evaluate_combine_qet;
  solve_saved_goals_incrementally();
}

void solve1006cp() {
  std::ranges::stable_sort(saved_dis_gflogic_goal, {}, deadline_of);
  subgoal_inc_planning_tavelo();
}

bool keeps_hard_constraints() {
  Plan schedule = esp_solution;
  myPERT(schedule);
  return checked_plan(dis_print_compact_Brel, schedule).has_value();
}

// Best-first search steers by the relaxed plan alone, so the combined value has no part in this.
// Goal prefixes know nothing of deadlines; only a timed search for all goals at once minds them.
void solve1006tc() {
  const Progress start = Progress::now();
  bridge_option = BridgeOption::BestFirstOnly;
  dorsk_subgoal();
  if (within_deadlines.empty() || keeps_hard_constraints()) return;
  start.restore();
  makespan_mode = true;
  use_settings(best_first_only(kLargeBudget));
  solve_goals(saved_dis_gflogic_goal, saved_dis_gfnumeric_goal);
}

// The front end takes such a duration for (/ 2 speed) in an action with "IT" in its name, as in
// PUSH-UNITARYPIPE, and for (/ 1 speed) in any other.
bool lasts_inversely_to_speed(const PlOperator& op) {
  if (op.duration.empty()) return true;
  const ParseExpNode& duration = op.duration.front().value;
  const double pushes = op.name.find("IT") == std::string::npos ? 1 : 2;
  return duration.kind == ParseExpKind::Divide && duration.leftson().kind == ParseExpKind::Number &&
         duration.leftson().number() == pushes && duration.rightson().kind == ParseExpKind::FunctionHead;
}

}  // namespace

// The model orders goals by their deadlines and reads no names; only the durations that the front
// end derives for this class have to be right.
bool has_constrained_pipeline_structure(const ParsedTask& task) {
  return std::ranges::all_of(task.gloaded_ops, lasts_inversely_to_speed);
}

void model1006() {
  return Brel.preferences && Brel.constraints && Brel.durative_actions ? solve1006cp() : solve1006tc();
}

}  // namespace korvex
