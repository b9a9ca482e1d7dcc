/*
 * Checks plans and writes them, and ends the run without one when a check fails. The empty plan is
 * tried first; if it is valid but breaks preferences it becomes the fallback, and only then does
 * the strategy run. The strategy's result is read from the shared `esp_solution` and compared with
 * the empty plan by cost.
 */
#include "plans/plan_writers.h"

#include "plans/joined_plan.h"
#include "support/cpu_clock.h"
#include "support/fatal.h"
#include "support/settings.h"

namespace korvex {

void output_plan(const PlanWriter& writer, const Plan& plan, std::string_view problem_path) {
  const std::optional<CheckedPlan> checked = checked_plan(writer, plan);
  if (!checked) end_without_plan();
  write_plan(writer, *checked, problem_path, cpu_seconds_since_start());
}

namespace {

// Where the empty plan breaks preferences, the strategy's plan, which may keep them, can still
// cost more than it does.
bool costs_less(const CheckedPlan& plan, const CheckedPlan& other) {
  const std::optional<double> cost = cost_of(plan);
  const std::optional<double> other_cost = cost_of(other);
  // False when either cost is missing and on a tie, so the strategy's plan is kept in both cases.
  return cost && other_cost && *cost < *other_cost;
}

}  // namespace

void solve_and_write(const Strategy& strategy, std::string_view problem_path) {
  const std::optional<CheckedPlan> empty_plan = checked_plan(strategy.writer, {});
  if (empty_plan && empty_plan->verdict.violations.empty()) return output_plan(strategy.writer, {}, problem_path);
  if (empty_plan) {
    // The closure holds its own copy of the path, since the viewed text may be gone when it runs;
    // the writer is only referenced.
    fall_back_on([&writer = strategy.writer, path = std::string(problem_path)] { output_plan(writer, {}, path); });
  }
  strategy.solve();
  const std::optional<CheckedPlan> found = checked_plan(strategy.writer, esp_solution);
  if (!found) end_without_plan();
  const CheckedPlan& written = empty_plan && costs_less(*empty_plan, *found) ? *empty_plan : *found;
  write_plan(strategy.writer, written, problem_path, cpu_seconds_since_start());
}

void results_dir_path(std::string& problem_path) {
  constexpr std::string_view kFolder = "DOMAINS";
  const std::string replacement = results_dir();
  const std::size_t found = problem_path.find(kFolder);
  if (replacement.empty() || found == std::string::npos) return;
  const std::size_t rest = found + kFolder.size() + 1;
  // With "/out/" as the setting, "/in/DOMAINS/a/p1" becomes "/out/a/p1"; a path that ends with the
  // folder stays unchanged.
  if (rest < problem_path.size()) problem_path.replace(0, rest, replacement);
}

}  // namespace korvex
