#include "partition/generic/intermediate_stages.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <numeric>
#include <optional>
#include <ranges>
#include <utility>

#include "constraints/constraint_table.h"
#include "constraints/trajectory.h"
#include "numfront/state.h"
#include "numsearch/heuristic.h"
#include "numsearch/settings.h"
#include "numsearch/successor.h"
#include "support/brel.h"
#include "support/containers.h"
#include "support/scoped_value.h"

namespace korvex {
namespace {

// The orders of one set of stages that are tried in turn once no stage moved into the place where
// the plan stops gets further: all of them for up to four stages. Each try is a whole plan.
constexpr int kMaxEnumeratedOrders = 24;

bool is_relaxed_reachable(const dis_State& start, std::span<const int> facts) {
  const ScopedValue logic_goal(dis_gflogic_goal, {facts.begin(), facts.end()});
  const ScopedValue numeric_goal(dis_gfnumeric_goal, {});
  const ScopedValue known_goals(dis_known_iga_list, {});
  return dis_get_1P(start) != kDeadEnd;
}

// A stage plans for facts alone, so an achiever that reads fluents cannot be its goal.
template <class Achievers>
std::optional<std::vector<int>> reachable_achiever(const dis_State& start, Achievers&& achievers) {
  for (const int effect : achievers) {
    const dis_EfConn& achiever = dis_gef_conn[effect];
    if (achiever.f_PC.empty() && is_relaxed_reachable(start, achiever.PC)) return achiever.PC;
  }
  return std::nullopt;
}

bool must_hold(std::span<const int> achievers) {
  return std::ranges::any_of(achievers, [](int effect) {
    const dis_EfConn& achiever = dis_gef_conn[effect];
    return achiever.f_PC.empty() &&
           std::ranges::all_of(achiever.PC, [](int fact) { return contains(saved_dis_gflogic_goal, fact); });
  });
}

// A first condition that holds at the start breaks a sometime-before for good, and a second one that
// holds there keeps it for good. A sometime-after is kept by a second condition that holds at the end.
std::optional<Stage> stage_for(const dis_State& start, ConstBitSpan start_facts, const dis_ConConn& record) {
  if (!record.hard) return std::nullopt;
  const int index = static_cast<int>(&record - dis_gcon_conn.data());
  const auto holds_at_start = [&](std::span<const int> achievers) {
    return some_applicable(achievers, start, start_facts);
  };
  if (record.connective == ConKind::Sometime && !holds_at_start(record.achievers)) {
    if (auto goals = reachable_achiever(start, record.achievers)) return Stage{index, std::move(*goals), {}};
  }
  const std::span<const int> first = record.first_achievers();
  // The second condition's achievers are stored in reverse.
  const auto second = std::views::reverse(record.second_achievers());
  if (record.connective == ConKind::SometimeBefore && (must_hold(first) || last_check_broke(record)) &&
      !holds_at_start(first) && !holds_at_start(record.second_achievers())) {
    if (auto goals = reachable_achiever(start, second)) return Stage{index, std::move(*goals), first};
  }
  if (record.connective == ConKind::SometimeAfter && last_check_broke(record)) {
    if (auto goals = reachable_achiever(start, second)) return Stage{index, std::move(*goals), {}, true};
  }
  return std::nullopt;
}

// Whether the facts that `stage` reaches meet a condition that `other` bars until its own stage.
bool reaches_barred(const Stage& stage, const Stage& other) {
  return std::ranges::any_of(other.barred, [&](int effect) {
    const dis_EfConn& achiever = dis_gef_conn[effect];
    return achiever.f_PC.empty() &&
           std::ranges::all_of(achiever.PC, [&](int fact) { return contains(stage.goals, fact); });
  });
}

// A stage that bars nothing goes last, where it has the fewest bars to keep. Of the others, each
// time the first that reaches nothing which a stage still to come bars goes next; where every one
// does, the first of them.
std::vector<Stage> first_order(std::vector<Stage> stages) {
  std::vector<Stage> ordered;
  std::vector<Stage> rest;
  std::vector<Stage> free_of_bars;
  for (Stage& stage : stages) (stage.barred.empty() ? free_of_bars : rest).push_back(std::move(stage));
  while (!rest.empty()) {
    const auto is_free = [&](const Stage& stage) {
      return std::ranges::none_of(rest,
                                  [&](const Stage& other) { return &other != &stage && reaches_barred(stage, other); });
    };
    auto next = std::ranges::find_if(rest, is_free);
    if (next == rest.end()) next = rest.begin();
    ordered.push_back(std::move(*next));
    rest.erase(next);
  }
  std::ranges::move(free_of_bars, std::back_inserter(ordered));
  return ordered;
}

// Adds the stages of the constraints that have none yet. Returns whether there were any.
bool add_new_stages(const dis_State& start, std::vector<Stage>& stages) {
  bool added = false;
  for (Stage& stage : intermediate_stages(start)) {
    if (std::ranges::any_of(stages, [&](const Stage& known) { return known.record == stage.record; })) continue;
    stages.push_back(std::move(stage));
    added = true;
  }
  return added;
}

// How the orders of one set of stages came out.
enum class OrdersOutcome { Written, Grown, Stuck };

class OrderSearch {
 public:
  OrderSearch(const dis_State& start, std::vector<Stage>& stages,
              const std::function<StagedOutcome(std::span<const Stage>)>& attempt)
      : start_(start), stages_(stages), attempt_(attempt) {}

  // Each move puts a stage into the place where the plan stops, and is kept where the plan gets
  // further, so there are fewer moves than places and fewer tries than stages for each.
  OrdersOutcome run() {
    std::vector<int> order(stages_.size());
    std::iota(order.begin(), order.end(), 0);
    StagedOutcome best = try_order(order);
    while (done_ == OrdersOutcome::Stuck && best.reached < size_of(order)) {
      const int place = best.reached;
      for (int later = place + 1; later < size_of(order) && done_ == OrdersOutcome::Stuck; ++later) {
        std::vector<int> moved = order;
        std::rotate(moved.begin() + place, moved.begin() + later, moved.begin() + later + 1);
        const StagedOutcome outcome = try_order(moved);
        if (outcome.reached <= place) continue;
        order = std::move(moved);
        best = outcome;
        break;
      }
      if (best.reached == place) break;
    }
    return done_ == OrdersOutcome::Stuck ? enumerate_orders() : done_;
  }

 private:
  // The orders that follow the first one.
  OrdersOutcome enumerate_orders() {
    std::vector<int> order(stages_.size());
    std::iota(order.begin(), order.end(), 0);
    for (int tried = 0; std::ranges::next_permutation(order).found; ++tried) {
      if (tried == kMaxEnumeratedOrders) {
        if (traces_at(1)) {
          std::printf("\nPlanning through the stages stops after the first %d orders of %zu stages.\n",
                      kMaxEnumeratedOrders, stages_.size());
        }
        break;
      }
      try_order(order);
      if (done_ != OrdersOutcome::Stuck) break;
    }
    return done_;
  }

  StagedOutcome try_order(std::span<const int> order) {
    std::vector<Stage> ordered;
    for (const int place : order) ordered.push_back(stages_[place]);
    const StagedOutcome outcome = attempt_(ordered);
    if (outcome.written) {
      done_ = OrdersOutcome::Written;
    } else if (add_new_stages(start_, stages_)) {
      done_ = OrdersOutcome::Grown;
    }
    return outcome;
  }

  const dis_State& start_;
  std::vector<Stage>& stages_;
  const std::function<StagedOutcome(std::span<const Stage>)>& attempt_;
  OrdersOutcome done_ = OrdersOutcome::Stuck;
};

}  // namespace

std::vector<Stage> intermediate_stages(const dis_State& start) {
  std::vector<Stage> stages;
  const BitRow start_facts = facts_of(start);
  for (const dis_ConConn& record : dis_gcon_conn) {
    if (std::optional<Stage> stage = stage_for(start, start_facts, record)) stages.push_back(std::move(*stage));
  }
  return stages;
}

// Every stage set has at most as many stages as there are constraints, and grows with each round
// but the last, so the rounds come to an end.
bool plan_through_stage_orders(const dis_State& start,
                               const std::function<StagedOutcome(std::span<const Stage>)>& attempt) {
  std::vector<Stage> stages = intermediate_stages(start);
  while (!stages.empty()) {
    stages = first_order(std::move(stages));
    switch (OrderSearch(start, stages, attempt).run()) {
      case OrdersOutcome::Written: return true;
      case OrdersOutcome::Grown: break;
      case OrdersOutcome::Stuck: return false;
    }
  }
  return false;
}

}  // namespace korvex
