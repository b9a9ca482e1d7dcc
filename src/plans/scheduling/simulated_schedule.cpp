#include <algorithm>
#include <map>
#include <vector>

#include "constraints/constraint_table.h"
#include "numsearch/successor.h"
#include "plans/joined_plan.h"
#include "plans/plan_check.h"
#include "plans/scheduling/dependencies.h"
#include "plans/scheduling/schedulers.h"
#include "plans/scheduling/timed_windows.h"
#include "plans/scheduling/use_times.h"
#include "support/containers.h"

namespace korvex {
namespace {

// A call-setup action books each resource at its start and frees it at its end. Every condition is a
// lower bound, so what lowers a fluent is the booking.
enum class Part { Start, End };

// An update that reads or changes a fluent without a value is left out.
void apply_action(dis_State& state, const dis_EfConn& effect, Part part) {
  const dis_State before = state;
  for (const NumericUpdate& increase : effect.IN) {
    float base = 0;
    const bool has_base = increase.fl_ == kNoFluent || dis_determine_source_val(before, increase.fl_, base);
    const Part when = base + increase.c < 0 ? Part::Start : Part::End;
    if (when == part && has_base && before.f_D[increase.fl]) state.f_V[increase.fl] += base + increase.c;
  }
  if (part == Part::Start) return;
  std::erase_if(state.F, [&](int fact) { return contains(effect.D, fact); });
  for (const int fact : effect.A) push_unique(state.F, fact);
}

// The effects that are yet to end, by time and then in order of arrival.
using EventQueue = std::multimap<double, const dis_EfConn*>;

EventQueue timed_literal_events() {
  EventQueue queue;
  for (const dis_EfConn& effect : dis_gef_conn) {
    if (gop_conn[effect.op].is_timed_literal()) queue.emplace(literal_time(effect.op), &effect);
  }
  return queue;
}

bool can_start(const dis_State& state, int op) {
  return !gop_conn[op].E.empty() && is_applicable(state, gop_conn[op].E[0]);
}

}  // namespace

bool dis_fl_pred_PERT(const Plan& timeline) {
  std::erase_if(esp_solution, [](const PlanStep& step) { return gop_conn[step.op].is_timed_literal(); });
  std::vector<PlanStep*> waiting;
  for (PlanStep& step : esp_solution) waiting.push_back(&step);

  EventQueue queue = timed_literal_events();
  for (const PlanStep& step : timeline)
    queue.emplace(&step == &timeline.front() ? 0 : step.end(), &first_effect(step.op));
  dis_State state = saved_start_state;
  double clock = 0;
  int started = 0;
  for (;;) {
    for (PlanStep*& step : waiting) {
      if (!can_start(state, step->op)) continue;
      const dis_EfConn& effect = first_effect(step->op);
      apply_action(state, effect, Part::Start);
      step->duration = effect.duration;
      step->time = on_grid(clock + kSeparation * ++started);
      queue.emplace(on_grid(clock + effect.duration), &effect);
      step = nullptr;
    }
    std::erase(waiting, nullptr);
    if (waiting.empty() || queue.empty()) return waiting.empty();
    clock = queue.begin()->first;
    apply_action(state, *queue.begin()->second, Part::End);
    queue.erase(queue.begin());
  }
}

}  // namespace korvex
