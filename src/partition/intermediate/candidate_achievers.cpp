/*
 * Narrows the possible achievers of each listed fact until, where it can, one is left. The work
 * happens on the graph's nodes: necessary facts are first reduced to immediate ones, which then
 * decide the candidates and serve as links between neighbours. Each nailed fact can rule out
 * candidates of the facts before and after it, so dropping is repeated until nothing changes.
 * Later steps fill what is still open or empty and adjust the codes by which plan extraction ranks
 * the achievers.
 */
#include "partition/intermediate/candidate_achievers.h"

#include <algorithm>
#include <unordered_map>

#include "localsearch/mutex/mutex.h"
#include "support/containers.h"
#include "support/number_set.h"

namespace korvex {
namespace {

using ConflictTest = bool (*)(int first, int second);

bool excludes_a_condition(int fact, int action) {
  return std::ranges::any_of(gef_conn[action].pcs_start, [&](int other) { return are_mutex_facts(fact, other); });
}

// Also when a condition of `first` that outlives it is mutex with one of `second`.
bool strong_a_ima_conflict(int first, int second) {
  const EfConn& action = gef_conn[first];
  return weak_conflict(first, second) || std::ranges::any_of(action.pcs_start, [&](int condition) {
           return !contains(action.dels_end, condition) && excludes_a_condition(condition, second);
         });
}

// Compares start conditions and end effects regardless of their order. Two actions that differ in
// anything else still count as the same.
bool same_action(int first, int second) {
  const EfConn& a = gef_conn[first];
  const EfConn& b = gef_conn[second];
  return std::ranges::is_permutation(a.pcs_start, b.pcs_start) && std::ranges::is_permutation(a.adds_end, b.adds_end) &&
         std::ranges::is_permutation(a.dels_end, b.dels_end);
}

// Of several equal actions only the first in `add_by` is kept. Otherwise such twins would keep a
// fact at two candidates, and it would not be nailed.
template <class Test>
std::vector<int> distinct_adders(int fact, const Test& qualifies) {
  std::vector<int> adders;
  for (const int adder : gft_conn[fact].add_by) {
    const auto is_same = [&](int taken) { return same_action(adder, taken); };
    if (qualifies(adder) && std::ranges::none_of(adders, is_same)) adders.push_back(adder);
  }
  return adders;
}

// An empty list leaves the fact open, as `fixed_action` needs at least one candidate.
void nail_if_decided(IgaNode& node) {
  if (node.ima.size() != 1) return;
  node.nailed = true;
  node.nail_code = node.imf.empty() ? NailCode::FromStart : NailCode::AfterOthers;
}

// If fact 9 needs 3 and 5, and 5 needs 3, then the row of 5 covers 3 and only 5 is immediate.
void link_immediate_facts(IgaGraph& graph) {
  BitRow indirect = make_bit_row(size_of(gft_conn));
  for (const int fact : graph.facts) {
    clear_bits(indirect);
    for (const int needed : graph[fact].in) {
      // A fact already covered adds nothing, since its own needs are covered too. The test also
      // matters when 3 and 5 need each other: 3 covers 5, and skipping 5 keeps 3 from being
      // covered in turn, so one of them stays immediate.
      if (!test_bit(indirect, needed)) unite(indirect, graph.necessary[needed]);
    }
    for (const int needed : graph[fact].in) {
      if (test_bit(indirect, needed)) continue;
      graph[fact].imf.push_back(needed);
      graph[needed].fof.push_back(fact);
    }
  }
}

void collect_candidates(IgaGraph& graph, const State& start) {
  NumberSet initial;
  initial.assign(start.F);
  for (const int fact : graph.facts) {
    IgaNode& node = graph[fact];
    node.ima = distinct_adders(fact, [&](int adder) {
      const std::vector<int>& conditions = gef_conn[adder].pcs_start;
      // Without immediate facts, the action has to be applicable in the start state. Otherwise it
      // has to use all the immediate facts as conditions, and its other conditions are not looked
      // at.
      if (node.imf.empty()) return std::ranges::all_of(conditions, [&](int other) { return initial.contains(other); });
      return std::ranges::all_of(node.imf, [&](int needed) { return contains(conditions, needed); });
    });
    nail_if_decided(node);
  }
}

// One pass over the facts that are still open. Says whether it dropped a candidate.
bool drop_conflicting_candidates(IgaGraph& graph, ConflictTest conflict) {
  bool dropped = false;
  for (const int fact : graph.facts) {
    IgaNode& node = graph[fact];
    if (node.nailed) continue;
    // This may remove the last candidate. Such a fact stays open until `borrow_candidates`.
    dropped |= 0 < std::erase_if(node.ima, [&](int candidate) {
                 const auto hinders = [&](int next) {
                   return graph[next].nailed && conflict(candidate, graph[next].fixed_action());
                 };
                 const auto is_hindered_by = [&](int previous) {
                   return graph[previous].nailed && conflict(graph[previous].fixed_action(), candidate);
                 };
                 return std::ranges::any_of(node.fof, hinders) || std::ranges::any_of(node.imf, is_hindered_by);
               });
    // Nailing takes effect at once, so facts later in the same pass are already tested against
    // this achiever.
    nail_if_decided(node);
  }
  return dropped;
}

// A fact that needs nothing and serves one follower is best achieved on the way to that follower:
// by an action that uses another of the follower's immediate facts.
void apply_follower_rule(IgaGraph& graph, int fact) {
  IgaNode& node = graph[fact];
  if (!node.in.empty() || node.ima.size() < 2 || node.fof.size() != 1) return;
  const IgaNode& follower = graph[node.fof.front()];
  if (!follower.nailed) return;
  // The search covers all adders, not just `ima`, so an action that was no candidate or was
  // dropped can still be chosen. The first that fits wins.
  for (const int adder : gft_conn[fact].add_by) {
    const auto is_used = [&](int other) { return other != fact && contains(gef_conn[adder].pcs_start, other); };
    if (std::ranges::none_of(follower.imf, is_used) || weak_conflict(adder, follower.fixed_action())) continue;
    node.ima = {adder};
    node.nailed = true;
    node.nail_code = NailCode::FollowerRule;
    return;
  }
}

// A fact without candidates may come as a side effect of another fact's.
void borrow_candidates(IgaGraph& graph) {
  NumberSet candidates;
  for (const int fact : graph.facts) {
    for (const int action : graph[fact].ima) candidates.insert(action);
  }
  for (const int fact : graph.facts) {
    IgaNode& node = graph[fact];
    if (!node.ima.empty()) continue;
    node.ima = distinct_adders(fact, [&](int adder) { return candidates.contains(adder); });
    // The code stays `Unset`, which is below all others, so extraction prefers a borrowed achiever
    // unless `mark_shared_actions` changes its code.
    node.nailed = node.ima.size() == 1;
  }
}

void mark_shared_actions(IgaGraph& graph) {
  std::unordered_map<int, std::vector<int>> facts_of_action;
  for (const int fact : graph.facts) {
    if (graph[fact].nailed) facts_of_action[graph[fact].fixed_action()].push_back(fact);
  }
  const auto comes_after_others = [&](int fact) { return graph[fact].nail_code == NailCode::AfterOthers; };
  for (const auto& [action, facts] : facts_of_action) {
    // An action shared by a `FromStart` and an `AfterOthers` fact gets code 3 for both. If no fact
    // of the group is `AfterOthers`, the codes stay as they are.
    if (facts.size() < 2 || std::ranges::none_of(facts, comes_after_others)) continue;
    for (const int fact : facts) graph[fact].nail_code = NailCode::SharedAction;
  }
}

}  // namespace

// The order of the arguments matters: `first` is the action that runs earlier.
bool weak_conflict(int first, int second) {
  const EfConn& action = gef_conn[first];
  return std::ranges::any_of(action.dels_end, [&](int fact) { return contains(gef_conn[second].pcs_start, fact); }) ||
         std::ranges::any_of(action.adds_end, [&](int fact) { return excludes_a_condition(fact, second); });
}

void choose_achievers(IgaGraph& graph, const State& start) {
  link_immediate_facts(graph);
  collect_candidates(graph, start);
  while (drop_conflicting_candidates(graph, weak_conflict)) continue;
  for (const int fact : graph.facts) apply_follower_rule(graph, fact);
  // The stricter test runs once, after the follower rule, and can use the facts nailed there.
  // Borrowing has to wait for it, because it may empty further lists, and sharing is judged last,
  // on the final achievers.
  drop_conflicting_candidates(graph, strong_a_ima_conflict);
  borrow_candidates(graph);
  mark_shared_actions(graph);
}

}  // namespace korvex
