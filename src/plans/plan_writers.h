// The writers with which the partitioned searches end. Each is a row of choices for the skeleton
// of plan_file.h. Callers schedule the plan, and add a timeline's steps, beforehand.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "plans/plan_file.h"

namespace korvex {

// The first road: ground switching without derived predicates or mutexes.
inline constexpr PlanWriter dis_print_indented{.style = StepStyle::IndentedUnits, .spacing = Spacing::UnitSpaced};

// The first road: most classes, and durative pipelines with timed literals.
inline constexpr PlanWriter store_sequential_plan{.style = StepStyle::IndentedWide,
                                                  .spacing = Spacing::UnitSpaced,
                                                  .always_to_file = true,
                                                  .answer_channel = Channel::Output};
inline constexpr PlanWriter store_scheduled_plan{
    .style = StepStyle::IndentedWide, .always_to_file = true, .answer_channel = Channel::Output};

// The generic model, the domain models, and pipelines without timed literals.
inline constexpr PlanWriter output_solution{.style = StepStyle::Compact, .shows_metric = true};
inline constexpr PlanWriter dis_print_compact_Brel = output_solution;
inline constexpr PlanWriter dis_print_compact_modal3_Brel = output_solution;

// The numeric strategies that do not schedule, for a joined plan and for that of a direct search.
inline constexpr PlanWriter dis_print_indented_qetop_Brel{.spacing = Spacing::EndToEnd, .shows_metric = true};

// Observations with time windows.
inline constexpr PlanWriter dis_print_sched_qetsol{.shows_metric = true};

// Call set-up.
inline constexpr PlanWriter dis_print_sched_Modal7tif_qetsol{.shows_makespan = true};

// Checks the plan and writes it. A plan that fails ends the run without one.
void output_plan(const PlanWriter& writer, const Plan& plan, std::string_view problem_path);

// A class's way to its plan: the strategy, which leaves the plan in `esp_solution`, and the writer.
struct Strategy {
  std::function<void()> solve;
  const PlanWriter& writer;
};

// Runs the strategy and writes its plan. Where the empty plan is valid and breaks no preference, the
// strategy does not run and the empty plan is written: the goal holds from the start (or the timed
// literals bring it about) and no hard constraint asks for a step. Where the empty plan is valid but
// breaks a preference, the strategy looks for a plan that keeps it, and the empty plan is written
// if the strategy ends without one or with one of a worse metric.
void solve_and_write(const Strategy& strategy, std::string_view problem_path);

// Puts the setting `results_dir` in place of everything up to "DOMAINS/" in the problem's path.
void results_dir_path(std::string& problem_path);

}  // namespace korvex
