/*
 * Measures how far timed sub-plans of different goals get in each other's way. For each pair of
 * goals it adds up the clashes between their steps and, in both directions, the steps that delete
 * the other's goal after it is reached. Looking backwards for the last step that adds a fact
 * serves both the preconditions and the goals.
 */
#include "partition/pipelines/conflicts.h"

#include <algorithm>
#include <span>

#include "localsearch/mutex/mutex.h"
#include "plans/scheduling/dependencies.h"
#include "support/containers.h"

namespace korvex::pipelines {
namespace {

const PlanStep* last_adder(std::span<const PlanStep> steps, int fact) {
  const auto adder = std::find_if(steps.rbegin(), steps.rend(),
                                  [&](const PlanStep& step) { return contains(first_effect(step.op).A, fact); });
  // Points into the caller's plan, so it is valid only as long as that plan is left alone.
  return adder == steps.rend() ? nullptr : &*adder;
}

// Whether `threat` deletes a precondition of a step after that step's own sub-plan has supplied it.
bool undoes_support(const PlanStep& threat, const Plan& plan, int place) {
  return std::ranges::any_of(first_effect(plan[place].op).PC, [&](int fact) {
    if (!contains(first_effect(threat.op).D, fact)) return false;
    const PlanStep* supporter = last_adder(std::span(plan).first(place), fact);
    // A fact that no earlier step adds counts as supplied at time 0.
    return (supporter ? supporter->time : 0) < threat.end();
  });
}

bool mutex_op(const Plan& plan, int place, const Plan& other_plan, int other_place) {
  const PlanStep& step = plan[place];
  const PlanStep& other = other_plan[other_place];
  // The same operator at the same time is one step that both sub-plans share.
  if ((step.op == other.op && step.time == other.time) || !are_mutex_ops(step.op, other.op)) return false;
  // With a gap between the steps, only a deleted precondition of the later one counts: a step at 5
  // is checked against another that runs from 1 to 3. Steps that merely touch count as
  // overlapping.
  if (step.time > other.end()) return undoes_support(other, plan, place);
  if (other.time > step.end()) return undoes_support(step, other_plan, other_place);
  return true;
}

float conflicting_steps(const Plan& plan, const Plan& other) {
  float count = 0;
  for (int place = 0; place < size_of(plan); ++place) {
    for (int other_place = 0; other_place < size_of(other); ++other_place) {
      if (mutex_op(plan, place, other, other_place)) ++count;
    }
  }
  return count;
}

float steps_undoing(int goal, const Plan& its_plan, const Plan& other) {
  const PlanStep* achiever = last_adder(its_plan, goal);
  // Without an achiever the goal counts as reached from the outset, so every deletion from time 0
  // on is counted.
  const double reached = achiever ? achiever->end() : -1;
  return static_cast<float>(std::ranges::count_if(
      other, [&](const PlanStep& step) { return step.time >= reached && contains(first_effect(step.op).D, goal); }));
}

}  // namespace

Matrix count_conflicts(const std::vector<Plan>& subplans, const std::vector<int>& goals) {
  Matrix objs(goals.size(), std::vector<float>(goals.size()));
  for (int i = 0; i < size_of(goals); ++i) {
    for (int j = 0; j < i; ++j) {
      // Symmetric, with a diagonal that stays 0, so a sum over the whole matrix meets each
      // conflict twice.
      objs[i][j] = objs[j][i] = conflicting_steps(subplans[i], subplans[j]) +
                                steps_undoing(goals[i], subplans[i], subplans[j]) +
                                steps_undoing(goals[j], subplans[j], subplans[i]);
    }
  }
  return objs;
}

}  // namespace korvex::pipelines
