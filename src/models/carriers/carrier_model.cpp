// Carriers buy goods at markets and bring them to a depot. They never need each other, so the goals
// are dealt out among them, and each carrier is planned for with the others out of sight.
#include <algorithm>
#include <ranges>
#include <span>

#include "models/carriers/goal_ranking.h"
#include "models/frame.h"
#include "models/models.h"
#include "numfront/fluents.h"
#include "numfront/priority.h"
#include "numsearch/heuristic.h"
#include "numsearch/settings.h"
#include "partition/generic/goal_assignment.h"
#include "partition/generic/state_groups.h"
#include "partition/task_reading.h"
#include "pddl/domain_queries.h"
#include "plans/joined_plan.h"
#include "plans/scheduling/dependencies.h"
#include "support/brel.h"
#include "support/scoped_value.h"

namespace korvex {
namespace {

constexpr NamePattern kPosition{"AT*"};  // (AT carrier place)
constexpr NamePattern kDrive{"D*"};      // read only where a carrier loads all in one run
constexpr int kMarkingBudget = 100;

using Bounds = std::vector<NumericCondition>;

bool is_position(int fact) { return is_fact_of(kPosition, fact); }

std::vector<int> positions_as_met() {
  std::vector<int> positions;
  std::ranges::copy_if(dis_ginitial_state.F, std::back_inserter(positions), is_position);
  return positions;
}

std::vector<int> positions_by_carrier_number() {
  std::vector<int> positions = positions_as_met();
  std::ranges::stable_sort(positions, {}, [](int fact) { return trailing_number(ft_argn(fact, 0)); });
  return positions;
}

// Deals the goals out in equal batches and calls `serve(start position, batch)` with one carrier in
// the start state at a time, until it returns false. Without carriers there is nobody to serve.
template <class Goal, class Serve>
bool for_each_carrier(const std::vector<int>& positions, const std::vector<Goal>& goals, Serve serve) {
  if (positions.empty()) return false;
  const size_t batch_size = (goals.size() + positions.size() - 1) / positions.size();
  WithdrawnFacts parked;
  std::span<const Goal> left = goals;
  for (const int position : positions) {
    if (left.empty()) break;
    const std::span<const Goal> batch = left.first(std::min(batch_size, left.size()));
    left = left.subspan(batch.size());
    parked.withdraw(is_position);
    parked.put_back([&](int fact) { return fact == position; });
    if (!serve(position, std::vector<Goal>(batch.begin(), batch.end()))) return false;
  }
  return true;
}

std::vector<int> preferred_targets() {
  mark_unreachable_elements(kMarkingBudget);
  std::vector<int> targets = get_optimal_assignment();
  std::erase(targets, kUnassigned);
  return targets;
}

// One carrier does everything, one goal at a time.
void solve1000pro() {
  const std::vector<int> positions = positions_as_met();
  WithdrawnFacts().withdraw([&](int fact) { return is_position(fact) && fact != positions.front(); });
  Brel.planning_technique = PlanningTechnique::BestFirst;
  use_settings(best_first_only(kLargeBudget));
  dis_red_space = true;
  for (const int& goal : saved_dis_gflogic_goal) {
    if (solve_goals({&goal, 1}, saved_dis_gfnumeric_goal)) continue;
    dis_red_space = false;
    solve_goals({&goal, 1}, saved_dis_gfnumeric_goal);
  }
}

void solve1000metric() {
  use_settings(kHillClimbingOnly);
  for (const NumericCondition& goal : saved_dis_gfnumeric_goal) solve_goals(saved_dis_gflogic_goal, {&goal, 1});
}

void solve1000sp() {
  for (const int target : preferred_targets()) push_unique(saved_dis_gflogic_goal, target);
  solve_saved_goals_incrementally();
}

// Each carrier ends where it began, which keeps it out of the others' way.
void solve1000qp() {
  std::vector<int> targets = preferred_targets();
  std::erase_if(targets, [](int fact) { return contains(dis_ginitial_state.F, fact); });
  for_each_carrier(positions_as_met(), targets, [](int home, std::vector<int> batch) {
    batch.push_back(home);
    solve_incrementally(std::move(batch), saved_dis_gfnumeric_goal);
    return true;
  });
}

void solve1000mt() {
  use_settings(kHillClimbingOnly);
  const auto serve = [](int, const Bounds& batch) { return solve_goals(saved_dis_gflogic_goal, batch); };
  if (!for_each_carrier(positions_by_carrier_number(), saved_dis_gfnumeric_goal, serve)) {
    solve_incrementally({}, saved_dis_gfnumeric_goal, 0);
  }
}

void serve_each_carrier() {
  use_settings(kHillClimbingOnly);
  for_each_carrier(positions_by_carrier_number(), saved_dis_gfnumeric_goal, [](int, const Bounds& batch) {
    solve_goals(saved_dis_gflogic_goal, batch);
    return true;
  });
}

// A relaxed plan that ignores the preferences of the drives sends a carrier on earlier than one
// that keeps them, and either way may visit fewer places: the cheaper plan is kept, the first of
// equally cheap ones.
void solve1000cp() {
  if (!has_preference_variants()) return serve_each_carrier();
  const Progress start = Progress::now();
  BestPlan best;
  for (const bool ignores_preferences : {false, true}) {
    start.restore();
    {
      const ScopedValue relaxed(relaxed_plan_breaks_preferences, ignores_preferences);
      dis_records_changed();
      serve_each_carrier();
      best.offer_current(cost_so_far());
    }
    dis_records_changed();
  }
  best.progress.restore();
}

// The steps that load a batch, drives aside, as a trial search finds them.
std::vector<int> loading_steps(int position, Bounds batch) {
  for (NumericCondition& goal : batch) goal.fl = st_to_lo(position, goal.fl);
  std::erase_if(batch, [](const NumericCondition& goal) { return goal.fl == kNoFluent; });
  const Progress before = Progress::now();
  esp_solution.clear();
  solve_goals({}, batch);
  std::vector<int> steps = operators_of(esp_solution);
  before.restore();
  std::erase_if(steps, [](int op) { return kDrive(gop_conn[op].name); });
  return steps;
}

// Does all that can be done at one market before it drives on, so that none is visited twice.
void take_steps_market_by_market(std::vector<int> steps) {
  while (!steps.empty()) {
    if (const auto taken = std::ranges::find_if(steps, take_step); taken != steps.end()) {
      steps.erase(taken);
      continue;
    }
    const std::vector<int>& needs = first_effect(steps.front()).PC;
    if (needs.empty() || contains(dis_ginitial_state.F, needs.front()) || !solve_goal(needs.front())) return;
  }
}

void serve_in_one_run(int home, const Bounds& batch) {
  use_settings(kHillClimbingOnly);
  take_steps_market_by_market(loading_steps(home, batch));
  solve_goal(home);
  solve_incrementally({}, batch);
}

void solve1000mtc() {
  const bool one_run = std::ranges::count(dis_gcon_conn, ConKind::AtMostOnce, &dis_ConConn::connective) > 0;
  for_each_carrier(positions_by_carrier_number(), ranked_goals(saved_dis_gfnumeric_goal),
                   [&](int home, const Bounds& batch) {
                     if (one_run) {
                       serve_in_one_run(home, batch);
                     } else {
                       solve_incrementally(saved_dis_gflogic_goal, batch);
                     }
                     return true;
                   });
}

bool moves_a_carrier(const PlOperator& op) {
  return op.kind == OperatorKind::Action && (adds(op, kPosition) || deletes(op, kPosition));
}

bool limits_to_once(const ConNode& constraint) {
  return constraint.connective == ConKind::AtMostOnce || std::ranges::any_of(constraint.sons, limits_to_once);
}

// Whether the model will tell drives by their first letter, as it does where a carrier loads all
// in one run.
bool reads_drive_names(const ParsedTask& task) {
  return Brel.durative_actions && Brel.constraints && !Brel.preferences &&
         std::ranges::any_of(task.gloaded_preferences, limits_to_once, &PrefNode::body);
}

}  // namespace

// Every variant takes the AT facts for the carriers' positions, which holds when a single action,
// the drive from one place to another, is all that changes them. Only the drive's first letter
// is read, and only where the model replays a carrier's loading without its drives.
bool has_carrier_structure(const ParsedTask& task) {
  const auto drive = std::ranges::find_if(task.gloaded_ops, moves_a_carrier);
  if (drive == task.gloaded_ops.end()) return false;
  const auto is_drive = [&](const PlOperator& op) { return op.name == drive->name; };
  return declares(task.gparse_predicates, kPosition, {kAnyName, kAnyName}) && drive->number_of_real_params == 3 &&
         adds(*drive, kPosition) && deletes(*drive, kPosition) && (!reads_drive_names(task) || kDrive(drive->name)) &&
         std::ranges::all_of(task.gloaded_ops | std::views::filter(moves_a_carrier), is_drive);
}

void model1000() {
  if (Brel.durative_actions)
    return Brel.preferences ? solve1000cp() : Brel.constraints ? solve1000mtc() : solve1000mt();
  if (Brel.constraints) return solve1000qp();
  if (Brel.preferences) return solve1000sp();
  return Brel.fluents ? solve1000metric() : solve1000pro();
}

}  // namespace korvex
