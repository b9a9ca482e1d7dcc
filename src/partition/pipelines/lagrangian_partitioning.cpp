#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>

#include "numsearch/hooks.h"
#include "numsearch/search.h"
#include "numsearch/settings.h"
#include "partition/bridge.h"
#include "partition/pipelines/conflicts.h"
#include "partition/pipelines/pipeline_strategies.h"
#include "plans/joined_plan.h"
#include "plans/scheduling/schedulers.h"
#include "support/brel.h"
#include "support/containers.h"
#include "support/cpu_clock.h"
#include "support/fatal.h"
#include "support/scoped_value.h"

namespace korvex {
namespace {

using pipelines::Matrix;

constexpr int kWholeGoalBudget = 100000;
constexpr int kSingleGoalBudget = 10000;
constexpr int kSweepBudget = 1000;
constexpr int kMergeBudget = 100000;
constexpr int kSweepRounds = 100;
constexpr float kMultiplierStep = 0.1F;
constexpr double kSameTime = 0.002;

// Schedules the steps after the first `timed`, and sorts all by start. Nothing when one misses its window.
std::optional<Plan> copy_subplan(Plan plan, int timed = 0) {
  if (myPERT(plan, timed)) return std::nullopt;
  std::ranges::stable_sort(plan, {}, &PlanStep::time);
  return plan;
}

class Partitioning {
 public:
  Partitioning()
      : subplans_(goals_.size()),
        solved_(goals_.size()),
        lambda_(goals_.size(), std::vector<float>(goals_.size(), 1)) {}

  void run() {
    distribute_whole_plan();
    solve_unsolved_goals();
    do {
      report(objvalue());
      sweep_and_weigh();
    } while (objvalue() > 0 && merge());
    if (contains(solved_, false)) end_without_plan();
    join();
  }

 private:
  int count() const { return size_of(goals_); }

  // Every sub-search starts from the initial state. The steps have no times yet.
  std::optional<Plan> search(std::vector<int> goals) {
    ++searches_;
    dis_gflogic_goal = std::move(goals);
    if (!search_in_child(run_selected_search)) return std::nullopt;
    Plan plan;
    append_steps(plan, dis_gplan_ops);
    return plan;
  }

  // Hill-climbing has no fallback here.
  std::optional<Plan> climb(std::vector<int> goals, int budget, bool one_step_ahead = false) {
    max_hc_iter = budget;
    max_bfs_iter = 0;
    esploop = one_step_ahead;
    return search(std::move(goals));
  }

  std::optional<Plan> climb_and_schedule(std::vector<int> goals, int budget) {
    const std::optional<Plan> plan = climb(std::move(goals), budget);
    return plan ? copy_subplan(*plan) : std::nullopt;
  }

  void distribute_whole_plan() {
    const ScopedValue whole_goal(Brel.domain_class, DomainClass::PipelinesWholeGoal);
    const ScopedValue best_first(bridge_option, BridgeOption::BestFirstOnly);
    max_bfs_iter = kWholeGoalBudget;
    std::optional<Plan> plan = search(goals_);
    if (plan) plan = copy_subplan(*plan);
    if (!plan) return;
    subplans_.assign(goals_.size(), *plan);
    solved_.assign(goals_.size(), true);
  }

  void solve_unsolved_goals() {
    for (int goal = 0; goal < count(); ++goal) {
      if (solved_[goal]) continue;
      const std::optional<Plan> plan = climb_and_schedule({goals_[goal]}, kSingleGoalBudget);
      if (!plan) std::printf("Get stuck in subgoal %d\n", goal);
      solved_[goal] = plan.has_value();
      subplans_[goal] = plan.value_or(Plan());
    }
  }

  float objvalue() {
    objs_ = pipelines::count_conflicts(subplans_, goals_);
    float sum = 0;
    for (int i = 0; i < count(); ++i) {
      for (int j = 0; j < count(); ++j) sum += lambda_[i][j] * objs_[i][j];
    }
    return sum;
  }

  void report(float objective) const {
    float conflicts = 0;
    for (const std::vector<float>& row : objs_) {
      for (const float each : row) conflicts += each;
    }
    std::printf("obj = %f # of mutex = %.1f # of subproblems solved = %d\n", objective, conflicts / 2, searches_);
    std::fflush(stdout);
  }

  void raise_multipliers() {
    for (int i = 0; i < count(); ++i) {
      for (int j = 0; j < count(); ++j) lambda_[i][j] += kMultiplierStep * objs_[i][j];
    }
  }

  // A problem lists one literal for each goal, and goals are numbered against its order.
  double deadline(int goal) const {
    const int literal = count() - 1 - goal;
    return literal < size_of(gparsed.gtils) ? gparsed.gtils[literal].time : kEndOfTime;
  }

  // The ways to time a plan: with its first steps at the times that some sub-plan gives them, or freely.
  std::vector<Plan> timings_of(const Plan& plan, double deadline) const {
    std::vector<Plan> timings;
    for (int source = 0; source < count(); ++source) {
      const Plan& prefix = subplans_[source];
      const int shared =
          static_cast<int>(std::ranges::mismatch(plan, prefix, {}, &PlanStep::op, &PlanStep::op).in1 - plan.begin());
      for (int kept = std::min(shared, size_of(plan) - 1); kept >= (source == 0 ? 0 : 1); --kept) {
        if (kept > 0 && prefix[kept - 1].time > deadline) continue;
        Plan timed = plan;
        std::copy_n(prefix.begin(), kept, timed.begin());
        if (auto scheduled = copy_subplan(std::move(timed), kept)) timings.push_back(std::move(*scheduled));
      }
    }
    return timings;
  }

  // Solves each goal anew and keeps what lowers the objective. False when nothing does.
  bool sweep() {
    const float before = objvalue();
    float best = before;
    for (int goal = 0; goal < count() && best > 0; ++goal) {
      const std::optional<Plan> plan = climb({goals_[goal]}, kSweepBudget, true);
      if (!plan) continue;
      for (Plan& timing : timings_of(*plan, deadline(goal))) {
        std::swap(subplans_[goal], timing);
        if (const float objective = objvalue(); objective < best) {
          report(best = objective);
          solved_[goal] = true;
          break;
        }
        std::swap(subplans_[goal], timing);
      }
    }
    return best < before;
  }

  // Sweeps while that lowers the objective, and weighs the conflicts that are left more after each
  // sweep. Two conflicts can take turns for ever, so the rounds are bounded.
  void sweep_and_weigh() {
    for (int round = 0; objvalue() > 0; ++round) {
      end_if_out_of_cpu_time();
      if (round == kSweepRounds) {
        std::printf("Get stuck in %d rounds of sweeps\n", kSweepRounds);
        give_up();
      }
      if (!sweep()) return;
      raise_multipliers();
    }
  }

  [[noreturn]] static void give_up() { end_run(ExitStatus::Finished, "Cannot solve any merged subproblems"); }

  // The heaviest first.
  std::vector<std::pair<int, int>> conflicting_pairs() const {
    std::vector<std::pair<int, int>> pairs;
    for (int a = 0; a < count(); ++a) {
      for (int b = a + 1; b < count(); ++b) {
        if (objs_[a][b] > 0) pairs.emplace_back(a, b);
      }
    }
    std::ranges::stable_sort(
        pairs, {}, [&](auto pair) { return -objs_[pair.first][pair.second] * lambda_[pair.first][pair.second]; });
    return pairs;
  }

  // Solves two conflicting goals together. The same merges could follow each other for ever, so one
  // that leads back to sub-plans seen before does not count.
  bool merge() {
    for (const auto& [a, b] : conflicting_pairs()) {
      std::printf("Merge subgoal %d and %d\n", a, b);
      if (const std::optional<Plan> plan = climb_and_schedule({goals_[a], goals_[b]}, kMergeBudget)) {
        std::vector<Plan> merged = subplans_;
        merged[a] = merged[b] = *plan;
        std::vector<std::vector<int>> operators;
        for (const Plan& subplan : merged) operators.push_back(operators_of(subplan));
        if (!seen_.insert(operators).second) continue;
        subplans_ = std::move(merged);
        solved_[a] = solved_[b] = true;
        return true;
      }
      std::printf("Get stuck in merging subgoal %d and %d\n", a, b);
    }
    give_up();
  }

  void join() const {
    for (const Plan& subplan : subplans_) {
      for (const PlanStep& step : subplan) {
        const auto is_same = [&](const PlanStep& other) {
          return other.op == step.op && std::abs(other.time - step.time) <= kSameTime;
        };
        if (std::ranges::none_of(esp_solution, is_same)) esp_solution.push_back(step);
      }
    }
    std::ranges::stable_sort(esp_solution, {}, &PlanStep::time);
  }

  const std::vector<int> goals_ = saved_dis_gflogic_goal;
  std::vector<Plan> subplans_;  // by goal
  std::vector<bool> solved_;
  Matrix lambda_;
  Matrix objs_;  // of the last evaluation
  std::set<std::vector<std::vector<int>>> seen_;
  int searches_ = 0;
};

}  // namespace

void esp1() { Partitioning().run(); }

}  // namespace korvex
