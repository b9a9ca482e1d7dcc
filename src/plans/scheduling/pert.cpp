/*
 * Both schedulers walk the steps in their given order and start each one after the recorded ends
 * of earlier steps that use one of its facts in another role. They query the record before
 * entering the step itself, so a step that both needs and deletes a fact does not wait for itself.
 */
#include <algorithm>
#include <vector>

#include "plans/joined_plan.h"
#include "plans/plan_check.h"
#include "plans/scheduling/dependencies.h"
#include "plans/scheduling/schedulers.h"
#include "plans/scheduling/timed_windows.h"
#include "plans/scheduling/use_times.h"
#include "support/brel.h"
#include "support/containers.h"

namespace korvex {
namespace {

constexpr double kPertGap = 0.003;

template <class Visit>
void for_each_fact_use(const dis_EfConn& effect, Visit&& visit) {
  for (const int fact : effect.PC) visit(fact, Role::Needs);
  for (const int fact : effect.A) visit(fact, Role::Adds);
  for (const int fact : effect.D) visit(fact, Role::Deletes);
}

// The last end among the recorded steps for which `dis_depend_efs` holds with this effect.
double last_dependency_end(const UseTimes& uses, const dis_EfConn& effect) {
  double end = UseTimes::kNever;
  // With a fact needed until 4 and added until 6, another need waits for 6, another add for 4.
  for_each_fact_use(effect, [&](int fact, Role role) { end = std::max(end, uses.free_from(fact, role)); });
  return end;
}

void record_step(UseTimes& uses, const dis_EfConn& effect, double end) {
  for_each_fact_use(effect, [&](int fact, Role role) { uses.record(fact, role, end); });
}

}  // namespace

std::optional<int> myPERT(std::span<PlanStep> steps, int first) {
  static UseTimes uses;
  // The record is static and keeps its storage between calls, so the previous call's uses must go
  // first.
  uses.reset(size_of(dis_gft_conn));
  const bool minds_windows = Brel.timed_initial_literals && !Brel.dis_road;
  for (int i = 0; i < size_of(steps); ++i) {
    PlanStep& step = steps[i];
    const dis_EfConn& effect = first_effect(step.op);
    step.duration = effect.duration;
    // Steps before `first` keep their times but still enter the record, since later steps may
    // depend on them.
    if (i >= first) {
      step.time = std::max(kSeparation, last_dependency_end(uses, effect) + kPertGap);
      if (minds_windows) {
        const Interval window = find_ef_tif(step.op);
        step.time = std::max(step.time, window.start);
        // The steps after a missed window keep their old times and durations.
        if (step.time > window.end) return i;
      }
    }
    record_step(uses, effect, step.end());
  }
  return std::nullopt;
}

void dis_PERT_Brel() {
  UseTimes uses;
  uses.reset(size_of(dis_gft_conn));
  std::vector<double> tested_until(dis_gfl_conn.size());
  for (PlanStep& step : esp_solution) {
    const dis_EfConn& effect = first_effect(step.op);
    double after = std::max(0.0, last_dependency_end(uses, effect));
    for (const NumericCondition& condition : effect.f_PC) after = std::max(after, tested_until[condition.fl]);
    // Rounding goes up, so the gap never shrinks: a sum of 2.0004 becomes 2.001.
    step.time = on_grid(after + kSeparation);
    step.duration = effect.duration;
    record_step(uses, effect, step.end());
    for (const NumericCondition& condition : effect.f_PC) tested_until[condition.fl] = step.end();
  }
}

}  // namespace korvex
