#include "partition/generic/state_groups.h"

#include <algorithm>

#include "constraints/state_invariants.h"
#include "numsearch/heuristic.h"
#include "numsearch/search.h"
#include "numsearch/settings.h"
#include "partition/bridge.h"
#include "pddl/grounding/name_tables.h"
#include "support/brel.h"
#include "support/containers.h"
#include "support/scoped_value.h"

namespace korvex {
namespace {

constexpr int kNoNode = -1;

template <class Counts>
std::vector<bool> groups_mentioned_by(Counts&& counts) {
  std::vector<bool> mentioned(transitiveGraph.size());
  for (const dis_ConConn& constraint : dis_gcon_conn) {
    if (!depends_on_targets(constraint) || !counts(constraint)) continue;
    for (const int group : groups_of(constraint)) mentioned[group] = true;
  }
  return mentioned;
}

// Makes the fact the one current logic goal.
bool is_relaxed_reachable(int fact) {
  dis_gflogic_goal = {fact};
  return dis_get_1P(dis_ginitial_state) != kDeadEnd;
}

int last_true_node(const TransitiveGraph& group, const dis_State& state) {
  int last = kNoNode;
  for (const int fact : state.F) last = std::max(last, group.node_of(fact));
  return last;
}

// The relaxed task cannot tell how far the resources last along a chain, so this really plans from
// node to node, moving `dis_ginitial_state` as it goes.
void walk_chain(const TransitiveGraph& group, int node, std::vector<bool>& marks, int hill_climbing_budget) {
  marks[node] = true;
  for (;;) {
    const std::span<const TransitiveEdge> edges = group.edges_from(node);
    const auto onward = std::ranges::find_if(edges, [&](const TransitiveEdge& edge) { return !marks[edge.to]; });
    if (onward == edges.end()) return;
    node = onward->to;
    if (!is_relaxed_reachable(group.nodes[node])) return;
    marks[node] = true;
    bridge_option = BridgeOption::HillClimbingFirst;
    max_hc_iter = hill_climbing_budget;
    if (!dis_dorsk_bridge() || dis_gplan_ops.empty()) return;
    dis_ginitial_state = dis_dorsk_sol;
  }
}

// Marks the nodes of the groups that the relaxed graph reaches from `dis_ginitial_state`, all in one
// pass, and forgets the groups. Their marks have their sizes already.
void mark_reachable_nodes(std::vector<int>& groups) {
  if (groups.empty()) return;
  std::vector<int> nodes;
  for (const int number : groups) append(nodes, transitiveGraph[number].nodes);
  const std::vector<bool> reachable = reachable_as_goals(dis_ginitial_state, nodes);
  auto next = reachable.begin();
  for (const int number : groups) {
    std::vector<bool>& marks = reachable_nodes[number];
    std::copy_n(next, marks.size(), marks.begin());
    next += static_cast<std::ptrdiff_t>(marks.size());
  }
  groups.clear();
}

}  // namespace

bool is_negated_fact(int fact) {
  const int predicate = grelevant_facts[fact].predicate;
  return predicate >= 0 && gpredicates[predicate].complement_of != kNoPredicate;
}

int positive_fact(int fact) {
  if (!is_negated_fact(fact)) return fact;
  Fact atom = grelevant_facts[fact];
  atom.predicate = gpredicates[atom.predicate].complement_of;
  return find_relevant_fact(atom);
}

int group_id(int fact) {
  const int positive = positive_fact(fact);
  return positive < 0 ? kNoGroup : state_group_of(positive);
}

bool is_chain(const TransitiveGraph& group) { return size_of(group.edge_list) == size_of(group.nodes) - 1; }

bool depends_on_targets(const dis_ConConn& constraint) {
  const ConKind kind = constraint.connective;
  return kind == ConKind::AtEnd || kind == ConKind::Always || kind == ConKind::SometimeAfter ||
         kind == ConKind::SometimeBefore;
}

std::vector<int> groups_of(const dis_ConConn& constraint) {
  std::vector<int> groups;
  for (const int achiever : constraint.achievers) {
    for (const int fact : dis_gef_conn[achiever].PC) {
      if (const int group = group_id(fact); group != kNoGroup) push_unique(groups, group);
    }
  }
  return groups;
}

// The carrier model leaves alone what its start state satisfies already.
std::vector<bool> groups_requiring_enumeration() {
  return groups_mentioned_by([](const dis_ConConn& constraint) {
    return (Brel.domain_class != DomainClass::Carriers || !contains(dis_ginitial_state.F, constraint.fact)) &&
           !is_kept_by_search(constraint);
  });
}

void mark_unreachable_elements(int hill_climbing_budget) {
  const dis_State start = dis_ginitial_state;
  const ScopedValue restore_start(dis_ginitial_state);
  const std::vector<bool> mentioned = groups_mentioned_by([](const dis_ConConn&) { return true; });
  const std::vector<bool> worth_walking = groups_requiring_enumeration();

  // A walk leaves `dis_ginitial_state` where it ended, and the groups after it are judged from
  // there; those between two walks are judged together.
  std::vector<int> judged_together;
  reachable_nodes.assign(transitiveGraph.size(), {});
  for (int number = 0; number < size_of(transitiveGraph); ++number) {
    if (!mentioned[number]) continue;
    const TransitiveGraph& group = transitiveGraph[number];
    std::vector<bool>& marks = reachable_nodes[number];
    marks.resize(group.nodes.size());
    const int first_node = worth_walking[number] && is_chain(group) ? last_true_node(group, start) : kNoNode;
    if (first_node != kNoNode) {
      mark_reachable_nodes(judged_together);
      dis_ginitial_state = start;
      walk_chain(group, first_node, marks, hill_climbing_budget);
    } else {
      judged_together.push_back(number);
    }
  }
  mark_reachable_nodes(judged_together);
}

}  // namespace korvex
