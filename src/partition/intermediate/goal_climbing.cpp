#include "partition/intermediate/goal_climbing.h"

#include <algorithm>
#include <map>
#include <set>

#include "partition/forward_bridge.h"
#include "plainsearch/forward_search.h"
#include "plainsearch/relaxed_plan.h"
#include "plans/joined_plan.h"
#include "support/containers.h"
#include "support/cpu_clock.h"

namespace korvex {
namespace {

constexpr long kSecondsPerClimb = 1;

// How many vehicles the goal's relaxed plan moves, then how long that plan is.
std::pair<int, int> difficulty(const State& state, int goal) {
  const int steps = get_1P(state, {.F = {goal}, .V = {}});
  std::set<int> vehicles;
  for (const int ef : gin_plan_E) vehicles.insert(op_arg(ef, 0));
  return {size_of(vehicles), steps};
}

// Tries the goals from the easiest on. Gives the one reached, or the end of `goals`.
std::vector<int>::iterator climb_to_one(const State& state, std::vector<int>& goals) {
  std::map<int, std::pair<int, int>> difficulties;
  for (const int goal : goals) difficulties[goal] = difficulty(state, goal);
  std::ranges::stable_sort(goals, {}, [&](int goal) { return difficulties[goal]; });
  return std::ranges::find_if(
      goals, [&](int goal) { return climbing_bridge(state, {.F = {goal}, .V = {}}, kSecondsPerClimb); });
}

}  // namespace

void climb_to_goals_in_turn(State state, std::vector<int> goals) {
  Plan plan;
  while (!goals.empty()) {
    known_iga_list = goals;
    const auto reached = climb_to_one(state, goals);
    if (reached == goals.end()) return;
    goals.erase(reached);
    append_steps(plan, gplan_ops);
    source_to_dest(state, esp_end_state);
  }
  esp_solution = std::move(plan);
}

}  // namespace korvex
