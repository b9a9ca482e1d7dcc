/*
 * Turns the operators in `gplan_ops` into a sequential plan, has it checked, and only then writes
 * it out with a cost on each line. The line texts come from the checked steps and the costs from
 * the plan, matched by index. The totals in `Brel` grow in the loop that writes the lines.
 */
#include "plans/best_first_plan.h"

#include <cmath>
#include <optional>

#include "frontend/connectivity.h"
#include "plainsearch/forward_search.h"
#include "plans/plan_file.h"
#include "plans/validator.h"
#include "support/brel.h"
#include "support/containers.h"
#include "support/cpu_clock.h"
#include "support/fatal.h"
#include "support/formatted.h"
#include "support/options.h"

namespace korvex {
namespace {

constexpr PlanWriter kWriter{.style = StepStyle::Indented};

// Leaves out the program's own actions.
Plan sequential_plan() {
  Plan plan;
  for (const int op : gplan_ops) {
    // The first step starts at 0 and each later one `kSeparation` after the end of the step before
    // it.
    if (is_written_operator(op))
      plan.push_back({op, plan.empty() ? 0 : plan.back().end() + kSeparation, get_action_time(op)});
  }
  return plan;
}

std::string header(std::string_view problem_name) {
  const float parsing_time = greach_time + gtempl_time + grelev_time + gconn_time + gnum_time;
  return formatted("\n;; Version %s\n;; Seed %d\n;; Command line: %s", "Korvex-5", seed, gcomm_line.c_str()) +
         formatted("\n\n;;Problem:\t%s\t actions:\t%d\t \n", std::string(problem_name).c_str(), Brel.num_actions) +
         formatted(";;Parsing time: %f\n\n", parsing_time);
}

}  // namespace

std::string store_adapted_temporal_plan_qet(std::string_view problem_name) {
  const Plan plan = sequential_plan();
  const std::optional<CheckedPlan> checked = checked_plan(kWriter, plan);
  if (!checked) end_without_plan();

  // Set before `header` is called, which prints this count.
  Brel.num_actions = size_of(plan);
  Brel.total_cost = 0;
  Brel.total_time = 0;
  std::string text = header(problem_name);
  for (int i = 0; i < size_of(plan); ++i) {
    const float cost = get_action_cost(plan[i].op);
    text += step_line(kWriter.style, checked->steps[i]) + formatted(" ;; cost %.5f \n", cost);
    Brel.total_cost += cost;
    Brel.total_time += static_cast<float>(plan[i].duration);
  }
  // Scaled by 1000 and rounded to a whole number, so 0.25 is shown as 250.
  text += formatted("\n;; Time %ld\n\n", std::lround(gtotal_time * 1000));

  std::string file_name = "plan_bestfirst_" + std::string(last_path_component(problem_name)) + ".SOL";
  store_plan_text(file_name, text, Channel::Output);
  validate_if_asked(file_name);
  return file_name;
}

}  // namespace korvex
