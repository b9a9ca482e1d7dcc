/*
 * Gives start times and durations to a sequential plan, with a rule chosen by domain class.
 * Durations come either from replaying the plan from S0 or straight from the operators, and they
 * must be set before start times are computed, since those build on the ends of earlier steps.
 * Both the replay and the dependency pass take the plan's order as the order of execution, so
 * construct_traj sorts by time only after scheduling.
 */
#include "models/model_schedules.h"

#include <algorithm>
#include <utility>

#include "constraints/trajectory.h"
#include "numfront/fluents.h"
#include "numsearch/successor.h"
#include "plans/joined_plan.h"
#include "plans/plan_check.h"
#include "plans/scheduling/dependencies.h"
#include "plans/scheduling/schedulers.h"
#include "support/brel.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

constexpr double kCarrierGap = 0.1;
constexpr double kReactionSpread = 0.003;
constexpr double kRoverSpread = 0.02;

// Every durative step leaves its duration in a fluent, whatever state it depends on.
void take_durations_from_replay(Plan& plan) {
  const int duration = find_duration_fluent();
  dis_State state = S0;
  dis_State next;
  for (PlanStep& step : plan) {
    if (!dis_result_to_dest0(next, state, step.op)) end_without_plan();
    std::swap(state, next);
    const std::vector<NumericUpdate>& assignments = first_effect(step.op).AS;
    const bool is_durative = std::ranges::find(assignments, duration, &NumericUpdate::fl) != assignments.end();
    // After the swap, state is the one that the step led to. A step that does not assign the
    // fluent gets 0, as the fluent may still hold an earlier step's duration.
    step.duration = is_durative ? state.f_V[duration] : 0;
  }
}

// The spread keeps the steps apart. It is added last, so it does not pile up along dependencies.
void start_after_dependencies(Plan& plan, double spread) {
  // Each step moves to the latest end among the earlier steps it depends on. With a spread of
  // 0.02, let step 0 last 5 and only step 2 depend on it: steps 0 and 1 start at kSeparation and
  // step 2 at kSeparation + 5, then 0, 0.02 and 0.04 are added.
  for (int i = 0; i < size_of(plan); ++i) {
    const dis_EfConn& later = first_effect(plan[i].op);
    plan[i].time = kSeparation;
    for (int j = i - 1; j >= 0; --j) {
      if (plan[j].end() <= plan[i].time) continue;
      const dis_EfConn& earlier = first_effect(plan[j].op);
      if (dis_depend_efs(later, earlier) || dis_num_depend_efs(later, earlier)) plan[i].time = plan[j].end();
    }
  }
  for (int i = 0; i < size_of(plan); ++i) plan[i].time += spread * i;
}

void schedule_by_class(Plan& plan) {
  switch (Brel.domain_class) {
    case DomainClass::Carriers: return PERT1000(plan);
    case DomainClass::OrderSequencing:
    case DomainClass::Reactions: return PERT1004(plan);
    case DomainClass::Rovers: return PERT1005(plan);
    default: myPERT(plan);
  }
}

}  // namespace

void PERT1000(Plan& plan) {
  take_durations_from_replay(plan);
  double start = kSeparation;
  for (PlanStep& step : plan) {
    step.time = start;
    // Durations 2 and 3 put the next starts 2.1 and 5.2 after the first.
    start = step.end() + kCarrierGap;
  }
}

void PERT1004(Plan& plan) {
  for (PlanStep& step : plan) step.duration = first_effect(step.op).duration;
  start_after_dependencies(plan, kReactionSpread);
}

void PERT1005(Plan& plan) {
  take_durations_from_replay(plan);
  start_after_dependencies(plan, kRoverSpread);
}

void construct_traj() {
  schedule_by_class(esp_solution);
  if (has_preferences_or_constraints()) std::ranges::stable_sort(esp_solution, {}, &PlanStep::time);
}

}  // namespace korvex
