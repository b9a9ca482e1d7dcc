#include "numsearch/relaxation/relaxed_times.h"

#include <algorithm>

#include "numsearch/heuristic.h"
#include "numsearch/search_tables.h"
#include "numsearch/settings.h"
#include "support/brel.h"

namespace korvex {
namespace {

constexpr float kNever = kEndOfTime;
constexpr float kGap = 0.001F;  // between a fact's arrival and the start of an effect that needs it

bool solves_whole_pipeline_goal() { return Brel.domain_class == DomainClass::PipelinesWholeGoal; }

// The effect that stands for an operator on the path. Every operator that was applied has one.
const dis_EfConn& leading_effect(int op) { return dis_gef_conn[dis_gop_conn[op].E.front()]; }

Interval window_of_effect(int ef) {
  if (solves_whole_pipeline_goal()) return timing_hooks.find_ef_tif ? timing_hooks.find_ef_tif(ef) : Interval{};
  return Brel.timed_initial_literals && timing_hooks.dis_find_ef_tif ? timing_hooks.dis_find_ef_tif(ef) : Interval{};
}

}  // namespace

bool in_temporal_mode() {
  return makespan_mode || Brel.timed_initial_literals || (solves_whole_pipeline_goal() && Brel.durative_actions);
}

RelaxedTimes::Slot RelaxedTimes::slot_of(int trigger) const {
  const int ef = network_.effect_of[trigger];
  const Interval window = window_of_effect(ef);
  return {static_cast<float>(window.start), static_cast<float>(window.end), dis_gef_conn[ef].duration};
}

void RelaxedTimes::remember_windows() {
  slots_.resize(network_.num_triggers());
  for (int trigger = Network::kIdleTrigger + 1; trigger < network_.num_triggers(); ++trigger) {
    slots_[trigger] = slot_of(trigger);
  }
}

bool RelaxedTimes::schedule_path() {
  path_.clear();
  for (const int op : dis_ops) path_.push_back({.op = op, .duration = leading_effect(op).duration});
  if (path_.empty()) return true;
  if (Brel.timed_initial_literals && !solves_whole_pipeline_goal()) {
    return !timing_hooks.schedule_actions || timing_hooks.schedule_actions(path_);
  }
  if (timing_hooks.myPERT) timing_hooks.myPERT(path_);
  return true;
}

void RelaxedTimes::start(std::span<const int> facts) {
  preconditions_ = &search_tables().preconditions;
  fact_times_.assign(dis_gft_conn.size(), kNever);
  const bool scheduled = schedule_path();
  path_end_ = scheduled ? 0 : kUnknownMakespan;
  for (const int fact : facts) fact_times_[fact] = path_end_;
  if (!scheduled) return;

  for (const PlanStep& step : path_) {
    // A literal's step takes no place in the schedule, but what it gives comes at the literal's time.
    const bool is_literal = dis_gop_conn[step.op].is_timed_literal();
    const double arrives = is_literal ? window_of_effect(dis_gop_conn[step.op].E.front()).start : 0;
    const auto end = static_cast<float>(std::max(step.end(), arrives));
    path_end_ = std::max(path_end_, end);
    // A fact that has been deleted since stays at `kNever`.
    for (const int fact : leading_effect(step.op).A) fact_times_[fact] = std::max(fact_times_[fact], end);
  }
}

bool RelaxedTimes::start_trigger(int trigger) {
  float time = 0;
  for (const int fact : (*preconditions_)[network_.effect_of[trigger]]) time = std::max(time, fact_times_[fact] + kGap);
  const Slot slot = slots_.empty() ? slot_of(trigger) : slots_[trigger];
  if (time > slot.latest && slot.latest < kNever) return false;

  const float end = std::max(time, slot.earliest) + slot.duration;
  for (const int fact : network_.adds[trigger]) fact_times_[fact] = std::min(fact_times_[fact], end);
  return true;
}

}  // namespace korvex
