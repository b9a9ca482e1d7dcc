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

void solve_and_write(const Strategy& strategy, std::string_view problem_path) {
  const Verdict empty_plan = check_plan({});
  if (empty_plan.valid() && empty_plan.violations.empty()) return output_plan(strategy.writer, {}, problem_path);
  if (empty_plan.valid()) {
    fall_back_on([&writer = strategy.writer, path = std::string(problem_path)] { output_plan(writer, {}, path); });
  }
  strategy.solve();
  output_plan(strategy.writer, esp_solution, problem_path);
}

void results_dir_path(std::string& problem_path) {
  constexpr std::string_view kFolder = "DOMAINS";
  const std::string replacement = results_dir();
  const std::size_t found = problem_path.find(kFolder);
  if (replacement.empty() || found == std::string::npos) return;
  const std::size_t rest = found + kFolder.size() + 1;
  if (rest < problem_path.size()) problem_path.replace(0, rest, replacement);
}

}  // namespace korvex
