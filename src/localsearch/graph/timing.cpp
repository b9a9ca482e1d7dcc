/*
 * Keeps start times and durations for the actions of the plan. An action starts as soon as its
 * conditions and `predecessors` allow, and a fact's time comes from the producers below it. After
 * a change, one upward pass retimes the actions that were queued, whose duration changed or whose
 * conditions are in `moved_facts`. An action is entered with `insert_time`. It is taken out with
 * `forget_time` while still on its level, followed by `update_time` once the level is empty and
 * the values are settled.
 */
#include "localsearch/graph/timing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "frontend/numeric/composite_vars.h"
#include "localsearch/graph/ordering.h"
#include "localsearch/names.h"

namespace korvex {
namespace {

constexpr double kTicksPerUnit = 1000;

// By fact: the levels whose action produces it, from the lowest up.
std::vector<std::vector<const GraphLevel*>> producers;

// The facts whose time may have changed in the present move.
BitRow moved_facts;

auto first_producer_from(int fact, int level) {
  // With producers on levels 1, 4 and 6 and a `level` of 5 this points at 6. It serves as the
  // place to insert a producer and as the point from which to step back to lower ones.
  return std::ranges::lower_bound(producers[fact], level, {}, &GraphLevel::level);
}

template <class Visit>
void for_each_product(const GraphLevel& level, Visit&& visit) {
  for_each_added_fact(gef_conn[level.action.position], [&](int fact) {
    if (level.produces(fact)) visit(fact);
  });
}

bool produces_at_start(const GraphLevel& level, int fact) {
  return level.adds_at_start(fact) && !level.deletes_at_end(fact);
}

double condition_time(const GraphLevel& level, int fact) {
  // A false condition has no producer to take a time from, so the estimate stored when the action
  // was inserted stands in for it.
  if (level.is_true(fact)) return fact_time(fact, level.level);
  const auto guess = std::ranges::find(level.action.expected, fact, &ExpectedFact::fact);
  return guess == level.action.expected.end() ? kNoTime : guess->time;
}

double earliest_start(const GraphLevel& level, double duration) {
  double start = 0;
  for_each_use(level, [&](int entry, TimePoint point) {
    if (is_numeric_entry(entry)) return;
    // A condition at the end need not hold until `duration` later. If its fact comes at 8 and the
    // action lasts 5, it may start at 3. Negative bounds lose against the initial 0.
    start = std::max(start, condition_time(level, entry) - (point == TimePoint::End ? duration : 0));
  });
  for (const Predecessor& earlier : level.action.predecessors) {
    start = std::max(start, earliest_start_after(earlier.level->action, earlier.kind, duration));
  }
  return start;
}

void trace_times(const char* indent, const char* event, const GraphLevel& level) {
  if (!traces_at(4)) return;
  printf("\n%s%s Act: %s, level %d\n    start_time %.2f, end_time %.2f", indent, event,
         print_op_name_string(level.action.position).c_str(), level.level, level.action.start, level.action.end());
  for_each_product(level, [&](int fact) {
    printf("\n\t-%s %s: %s, level %d, time %.2f", event, produces_at_start(level, fact) ? "Start_eff" : "End_eff",
           print_ft_name_string(fact).c_str(), level.level + 1, fact_time(fact, level.level + 1));
  });
}

// Times the level's action, and says whether it moved.
bool schedule(GraphLevel& level) {
  GraphActionNode& node = level.action;
  const double duration = get_action_time(node.position, level.level);
  const double start = earliest_start(level, duration);
  // The duration counts as well, because a new one shifts the end even if the start stays.
  const bool moved = start != node.start || duration != node.duration;
  node.start = start;
  node.duration = duration;
  return moved;
}

bool must_be_retimed(const GraphLevel& level) {
  const GraphActionNode& node = level.action;
  if (node.queued) return true;
  if (Brel.variable_durations && node.duration != get_action_time(node.position, level.level)) return true;
  bool waits = false;
  for_each_condition_fact(gef_conn[node.position], [&](int fact) { waits |= test_bit(moved_facts, fact); });
  return waits;
}

void propagation_time(GraphLevel& level) {
  // Reset before the early return, so that an action that does not move leaves the queue too.
  level.action.queued = false;
  if (!schedule(level)) return;
  trace_times("  --", "Propagation", level);
  // Both marks concern actions higher up, which the running pass has yet to reach.
  for_each_product(level, [](int fact) { set_bit(moved_facts, fact); });
  queue_successors(level);
}

// `action` has entered or left the level, which changes the support of what it adds and of the true
// facts that it blocks. Times depend only on lower levels, so one pass upwards settles them.
void retime_above(const GraphLevel& level, int action) {
  // Starts the set with the true facts that are mutex with the action, then adds its effects. The
  // pass extends it with the products of actions that move.
  moved_facts = level.fact_vect;
  for (std::size_t i = 0; i < moved_facts.size(); ++i) moved_facts[i] &= EF_FT_mutex[action][i];
  for_each_added_fact(gef_conn[action], [](int fact) { set_bit(moved_facts, fact); });
  for (int number = level.level + 1; number < Brel.curr_plan_length; ++number) {
    GraphLevel& above = *vectlevel[number];
    if (above.has_action() && must_be_retimed(above)) propagation_time(above);
  }
}

double to_ticks(double time) { return std::round(time * kTicksPerUnit) / kTicksPerUnit; }

double stated_duration(const GraphLevel& level) {
  const double duration = get_action_time(level.action.position, level.level);
  // A duration of 0.0004 would round to 0, so it is kept unrounded, while 1.23456 becomes 1.235.
  return to_ticks(duration) > 0 ? to_ticks(duration) : duration;
}

}  // namespace

float get_action_time(int action, int level) {
  const bool counts_durations = Brel.cost_time_mode != CostTimeMode::AllOne;
  const bool varies = Brel.variable_durations && action >= 0 && gef_conn[action].has_duration_var();
  // The fixed duration also answers for a level out of range, before `vectlevel` is indexed.
  if (!varies || !counts_durations || level < 0 || level >= size_of(vectlevel)) return get_action_time(action);
  return std::max(kMinDuration, round_duration(vectlevel[level]->values[gef_conn[action].duration_var]));
}

FactSupport fact_support(int fact, int level) {
  if (!vectlevel[level]->is_true(fact)) return {};
  // Infinity lets the first producer win, and the `<=` below prefers the lower of two producers
  // with the same time.
  FactSupport earliest = {std::numeric_limits<double>::infinity(), nullptr};
  for (auto next = first_producer_from(fact, level); next != producers[fact].begin();) {
    const GraphLevel& producer = **--next;
    const double time = produces_at_start(producer, fact) ? producer.action.start : producer.action.end();
    if (time <= earliest.time) earliest = {time, &producer};
    // Support from further down cannot pass here if the fact was false before this producer or is
    // blocked by it. Suppose a producer on level 4 ends at 6 and leaves the no-op open, and one on
    // level 1 ends at 9 where the fact was false before. The result is then 6 with level 4.
    if (!producer.is_true(fact) || producer.blocks(fact)) return earliest;
  }
  // No producer closed the way down, so the fact has held since the start of the plan.
  return {0, nullptr};
}

void get_total_time_plan() {
  const GraphLevel& goals = *vectlevel.back();
  double latest = 0;
  // Takes the latest of the goals alone, or of all facts true at the top level. An empty row gives
  // 0.
  for_each_bit(Brel.total_time_goal ? goals.used_vect : goals.fact_vect,
               [&](int fact) { latest = std::max(latest, fact_time(fact, goals.level)); });
  Brel.total_time = static_cast<float>(latest);
}

void compress_plan() {
  if (traces_at(4)) printf("\n\n [o] COMPRESS PLAN => Delete empty levels \n");
  // The returned plan is dropped; what counts here are the times it writes into the levels, which
  // the next call reads.
  retime_plan();
  get_total_time_plan();
}

Plan retime_plan(const Postponement& postpone) {
  Plan plan;
  for (GraphLevel* level : vectlevel) {
    if (!level->has_action()) continue;
    GraphActionNode& node = level->action;
    // Estimates for false conditions are discarded, so these times rest on real producers and
    // constraints.
    node.expected.clear();
    find_predecessors(*level);
    PlanStep step = {.op = gef_conn[node.position].op, .duration = stated_duration(*level)};
    step.time = to_ticks(earliest_start(*level, step.duration));
    // May move the step, and is told its index in the plan. The result goes back into the node, so
    // the actions above are timed after the postponed start.
    if (postpone) step.time = postpone(step, size_of(plan));
    node.start = step.time;
    node.duration = step.duration;
    plan.push_back(step);
  }
  return plan;
}

void reset_times() {
  producers.resize(gft_conn.size());
  for (auto& levels : producers) levels.clear();
}

void insert_time(GraphLevel& level) {
  // Done even when no times are kept up, because `retime_plan` finds the times of facts through
  // these lists. Inserting at the lower bound keeps them sorted by level.
  for_each_product(level, [&](int fact) { producers[fact].insert(first_producer_from(fact, level.level), &level); });
  if (!Brel.temporal) return;
  if (traces_at(4)) printf("\n\n -+- TEMPORAL -+-");
  for_each_use(level, [&](int entry, TimePoint) {
    if (is_numeric_entry(entry) || level.is_true(entry)) return;
    level.action.expected.push_back({entry, graph_hooks.expected_fact_time(entry)});
  });
  // The constraints must exist before `schedule` reads them, and the successors must be queued
  // before `retime_above` looks for them.
  temporal_constraints(level);
  schedule(level);
  trace_times(" ---", "Compute", level);
  queue_successors(level);
  retime_above(level, level.action.position);
}

void forget_time(const GraphLevel& level) {
  if (Brel.temporal) {
    if (traces_at(4)) printf("\n\n -+- TEMPORAL -+-");
    trace_times(" ---", "Delete", level);
    // The flags are set while the action can still be compared with those above. They are acted on
    // later, in `update_time`.
    queue_successors(level);
  }
  // Not limited to `Brel.temporal`, since `retime_plan` fills `predecessors` in either mode and an
  // entry for this level would otherwise outlast its action.
  remove_temporal_constraints(level);
  for_each_product(level, [&](int fact) { std::erase(producers[fact], &level); });
}

void update_time(const GraphLevel& level, int action) {
  if (Brel.temporal) retime_above(level, action);
}

}  // namespace korvex
