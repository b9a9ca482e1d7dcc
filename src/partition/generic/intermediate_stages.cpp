#include "partition/generic/intermediate_stages.h"

#include <algorithm>
#include <optional>
#include <ranges>

#include "constraints/constraint_table.h"
#include "constraints/trajectory.h"
#include "numfront/state.h"
#include "numsearch/heuristic.h"
#include "numsearch/settings.h"
#include "numsearch/successor.h"
#include "support/containers.h"
#include "support/scoped_value.h"

namespace korvex {
namespace {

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
  const auto holds_at_start = [&](std::span<const int> achievers) {
    return some_applicable(achievers, start, start_facts);
  };
  if (record.connective == ConKind::Sometime && !holds_at_start(record.achievers)) {
    if (auto goals = reachable_achiever(start, record.achievers)) return Stage{std::move(*goals), {}};
  }
  const std::span<const int> first = record.first_achievers();
  // The second condition's achievers are stored in reverse.
  const auto second = std::views::reverse(record.second_achievers());
  if (record.connective == ConKind::SometimeBefore && (must_hold(first) || last_check_broke(record)) &&
      !holds_at_start(first) && !holds_at_start(record.second_achievers())) {
    if (auto goals = reachable_achiever(start, second)) return Stage{std::move(*goals), first};
  }
  if (record.connective == ConKind::SometimeAfter && last_check_broke(record)) {
    if (auto goals = reachable_achiever(start, second)) return Stage{std::move(*goals), {}, true};
  }
  return std::nullopt;
}

}  // namespace

std::vector<Stage> intermediate_stages(const dis_State& start) {
  std::vector<Stage> stages;
  const BitRow start_facts = facts_of(start);
  for (const dis_ConConn& record : dis_gcon_conn) {
    if (std::optional<Stage> stage = stage_for(start, start_facts, record)) stages.push_back(std::move(*stage));
  }
  return stages;
}

}  // namespace korvex
