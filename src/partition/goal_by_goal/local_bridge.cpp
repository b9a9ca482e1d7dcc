/*
 * Runs one local search in a child process and brings its result back as a message. The child
 * writes the goal level, the plan and the end state, and the parent reads them in that same order,
 * so each send function and its receiving partner must change together.
 */
#include "partition/goal_by_goal/local_bridge.h"

#include <algorithm>

#include "localsearch/graph/action_graph.h"
#include "localsearch/search/local_search.h"
#include "localsearch/solutions/plan_actions.h"
#include "support/child_process.h"

namespace korvex {
namespace {

// The order of a state's facts steers later searches: descending within each block of 32.
constexpr int kWithinBlock = 31;

State state_at_goal_level() {
  State state = {.F = {}, .V = vectlevel.back()->values};
  for_each_bit(vectlevel.back()->fact_vect, [&](int fact) { state.F.push_back(fact); });
  // Flipping the low five bits reverses the order inside a block and keeps the blocks ascending:
  // facts 2, 5, 40 get the keys 29, 26, 55 and end up as 5, 2, 40.
  std::ranges::sort(state.F, {}, [](int fact) { return fact ^ kWithinBlock; });
  return state;
}

void send_plan_actions(Message& message, const PlanActions& plan) {
  message.put(size_of(plan));
  for (const PlanAction& step : plan) {
    message.put(step.effect);
    for (const float number : {step.start, step.duration, step.cost}) message.put(number);
  }
}

PlanActions recv_plan_actions(Message& message) {
  PlanActions plan;
  for (int left = message.get<int>(); left > 0 && message.intact(); --left) {
    // Braces evaluate from left to right, so the reads follow the order of sending.
    plan.push_back({message.get<int>(), message.get<float>(), message.get<float>(), message.get<float>()});
  }
  return plan;
}

void send_sol_state(Message& message, const State& state) {
  message.put_list(state.F);
  for (const float value : state.V) message.put(value);
}

State recv_sol_state(Message& message) {
  // The count of values is not sent; the copy of ginitial_state.V only supplies the length.
  State state = {.F = message.get_list(), .V = ginitial_state.V};
  for (float& value : state.V) value = message.get<float>();
  return state;
}

}  // namespace

bool local_search_bridge(const State& start, const State& goal) {
  ChildResult child = run_in_child([&](Message& reply) {
    State end_state;
    if (!subGoalSearch(start, goal, [&] { end_state = state_at_goal_level(); })) return;
    reply.put(Brel.stored_plan_length);
    send_plan_actions(reply, stored_plan);
    send_sol_state(reply, end_state);
  });
  if (!child.reply) return false;

  // All parts go into locals first, so a reply cut short changes no global.
  const int goal_level = child.reply->get<int>();
  PlanActions plan = recv_plan_actions(*child.reply);
  State end_state = recv_sol_state(*child.reply);
  if (!child.reply->intact()) return false;
  Brel.stored_plan_length = goal_level;
  stored_plan = std::move(plan);
  esp_end_state = std::move(end_state);
  return true;
}

}  // namespace korvex
