/*
 * Recognises tasks whose durative steps borrow amounts, and plans them around an optional timeline
 * of fixed steps. Where there is a timeline, its steps are assumed and its operators hidden before
 * the subgoals are planned, and the steps join the solution only after scheduling.
 */
#include "partition/call_setup.h"

#include <algorithm>

#include "numsearch/heuristic.h"
#include "partition/goal_prefixes.h"
#include "partition/timeline.h"
#include "plans/joined_plan.h"
#include "plans/scheduling/schedulers.h"
#include "plans/scheduling/timed_windows.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

// Looks for one fluent with an effect at the start and another at the end; the amounts are not
// compared.
bool borrows_a_resource(const PlOperator& op) {
  const std::vector<PlNode>& effects = op.effects.sons;
  return std::ranges::any_of(effects, [&](const PlNode& taken) {
    return taken.is(Connective::Nef) && taken.timing == Timing::AtStart &&
           std::ranges::any_of(effects, [&](const PlNode& returned) {
             return returned.is(Connective::Nef) && returned.timing == Timing::AtEnd &&
                    returned.lh().atom == taken.lh().atom;
           });
  });
}

}  // namespace

bool has_call_setup_structure(const ParsedTask& task) {
  const auto is_instantaneous = [](const PlOperator& op) {
    return op.kind != OperatorKind::TimedLiteral && !op.durative;
  };
  // A task without operators passes the first test and fails the second.
  return std::ranges::none_of(task.gloaded_ops, is_instantaneous) &&
         std::ranges::any_of(task.gloaded_ops, borrows_a_resource);
}

void set_up_calls() {
  const Plan timeline = init_timed_wrapper() ? timeline_steps(kTimelineLength) : Plan();
  if (timeline.empty()) {
    init_timed_initial();
  } else {
    assume_timeline(timeline);
    dis_hide_last_operators(kTimelineLength);
  }
  dorsk_subgoal();
  if (!dis_fl_pred_PERT(timeline)) end_without_plan();
  append(esp_solution, timeline);
}

}  // namespace korvex
