/*
 * Estimates what it takes to make a fact true by walking down the levels, choosing at each one
 * between the no-op and one achiever. An achiever is picked by its quick count and then charged
 * for its dearest condition, which is costed by the same recursion. Each result is stored by fact
 * and level, so the store must be emptied before the plan changes count.
 */
#include "localsearch/estimates/max_costs.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "localsearch/estimates/insertion_costs.h"
#include "localsearch/graph/queries.h"
#include "localsearch/graph/timing.h"
#include "localsearch/names.h"

namespace korvex {
namespace {

// By fact and level.
std::unordered_map<long, MoveCost> fact_costs;

// The three maxima are taken apart, so weight, cost and time may come from different conditions.
// Numeric conditions add nothing.
MoveCost cost_by_action(int action, int level, int bound) {
  MoveCost most;
  for_each_open_condition(gef_conn[action], [&](int entry, TimePoint) {
    if (is_numeric_entry(entry)) return;
    const MoveCost cost = compute_max_fact_cost(entry, level, bound);
    raise_to(most.weight, std::round(cost.weight));
    raise_to(most.act_cost, cost.act_cost);
    raise_to(most.act_time, cost.act_time);
  });
  return {most.weight + static_cast<float>(count_mutex_action(action, level) + 1),
          most.act_cost + get_action_cost(action), most.act_time + get_action_time(action, level)};
}

// By the cheapest of the fact's no-op and its achievers on the level `below`.
MoveCost cost_from_below(int fact, int below, int bound) {
  const bool has_noop = gft_conn[fact].level <= below && !check_mutex_noop(fact, below);
  MoveCost best = kUnreachableMove;
  // This weight only sets what an achiever has to beat; if the no-op wins, its cost is worked out
  // below.
  if (has_noop) best.weight = count_supporters(fact, below) < (bound > below ? 2 : 1) ? 1 : 0;

  int achiever = kNoAction;
  for (const int action : gft_conn[fact].add_by) {
    if (!is_reachable_by(action, below) || !can_achieve(action, fact)) continue;
    const MoveCost cost = fast_insertion_action_cost(action, below, bound);
    if (!is_cheaper(cost, best)) continue;
    best = cost;
    achiever = action;
    // Nothing after this is looked at, so among achievers of weight 0 the order of `add_by` can
    // decide.
    if (cost.weight <= 0) break;
  }
  if (achiever != kNoAction) return cost_by_action(achiever, below, bound);
  if (!has_noop) return kUnreachableMove;
  MoveCost cost = compute_max_fact_cost(fact, below, bound);
  cost.weight += static_cast<float>(count_mutex_noop(fact, below));
  return cost;
}

}  // namespace

MoveCost compute_max_fact_cost(int fact, int level, int bound) {
  // Above `bound` a fact that is true now may be lost by the move, so its truth there proves
  // nothing and it is costed from below.
  if (level <= bound && vectlevel[level]->is_true(fact)) {
    return {.act_time = Brel.temporal ? static_cast<float>(fact_time(fact, level)) : 0};
  }
  // Ends the recursion, which goes down one level at a time.
  if (level < 1) return {};
  const long key = long{fact} * kMaxLevels + level;
  if (const auto known = fact_costs.find(key); known != fact_costs.end()) return known->second;

  const MoveCost cost = cost_from_below(fact, level - 1, bound);
  if (traces_at(5)) {
    std::printf("\n Set COST Fact: %s, level %d\n weight %.2f, cost %.2f, time %.2f",
                print_ft_name_string(fact).c_str(), level, cost.weight, cost.act_cost, cost.act_time);
  }
  // Written only after the recursion is done, as that inserts into the same map.
  return fact_costs[key] = cost;
}

void reset_fact_costs() { fact_costs.clear(); }

}  // namespace korvex
