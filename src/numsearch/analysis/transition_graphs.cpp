/*
 * Grows a node list from each initial fact that belongs to an invariant group, by following what
 * operators add when they delete a fact, then links the nodes by edges and the graphs by
 * dependencies. `build_transitive_graph` runs these as separate passes. A graph's dependencies can
 * be found only once `graphs_of_fact` covers all graphs, and the accompany groups come last, when
 * graphs and `first_graph_of_fact` are complete. `invariantGroup`, the connectivity graph and the
 * initial state must be filled beforehand.
 */
#include "numsearch/analysis/transition_graphs.h"

#include <algorithm>
#include <set>

#include "numfront/connectivity.h"
#include "numfront/effect_timing.h"
#include "numsearch/analysis/accompany_groups.h"
#include "numsearch/analysis/invariants.h"
#include "pddl/grounding/name_tables.h"
#include "support/number_set.h"

namespace korvex {
namespace {

constexpr int kNoObject = -1;  // the owner of a fact that belongs to a group without objects
// Differs from `kNoObject`, so that a fact outside the group is not taken for a member of a group
// without objects.
constexpr int kNotMember = -2;

// By fact, the lowest number of a graph that holds it, or -1. Empty until the first build.
std::vector<int> first_graph_of_fact;

// By fact, the object for which it is a member of the group. The first element of its predicate decides.
std::vector<int> owners_in(const InvariantGroup& group) {
  std::vector<const InvariantElement*> element_of(gpredicates.size());
  for (const InvariantElement& element : group.elements) {
    if (!element_of[element.atom.predicate]) element_of[element.atom.predicate] = &element;
  }
  std::vector<int> owners(grelevant_facts.size(), kNotMember);
  for (int number = 0; number < size_of(owners); ++number) {
    const Fact& fact = grelevant_facts[number];
    const InvariantElement* element = fact.predicate < 0 ? nullptr : element_of[fact.predicate];
    if (element) owners[number] = element->arg_pos == kNoPosition ? kNoObject : fact.args[element->arg_pos];
  }
  return owners;
}

// Visits each fact that an operator adds, as the domain states it, with that operator, for every
// effect that deletes `fact`.
template <class Visit>
void for_each_successor(int fact, Visit visit) {
  // The adds of all the operator's effects count, not just those of the deleting one, so the walk
  // goes back to its first effect. With effects 5 to 8 of one operator and deleter 7, it visits 5,
  // 6, 7 and 8. This relies on an operator's effects being adjacent. An operator that deletes the
  // fact in two effects is visited twice, hence the repeats in `ops`.
  for (const int deleter : dis_gft_conn[fact].D) {
    const int op = dis_gef_conn[deleter].op;
    int ef = deleter;
    while (ef > 0 && dis_gef_conn[ef - 1].op == op) --ef;
    for (; ef < size_of(dis_gef_conn) && dis_gef_conn[ef].op == op; ++ef) {
      for (const TimedUse& entry : timed_uses(ef)) {
        if (entry.use == Use::Adds) visit(entry.item, op);
      }
    }
  }
}

// The facts that the object can get to from `seed`, ascending.
std::vector<int> closure_of(int seed, int object, const std::vector<int>& owners) {
  static NumberSet found;
  std::vector<int> nodes = {seed};
  found.assign(nodes);
  // `nodes` grows during the loop, so it is walked by index; an iterator could be invalidated by
  // `push_back`.
  for (std::size_t next = 0; next < nodes.size(); ++next) {
    for_each_successor(nodes[next], [&](int fact, int) {
      if (owners[fact] == object && found.insert(fact)) nodes.push_back(fact);
    });
  }
  // The sorted list serves as the key in `known_node_lists` and lets `node_of` search by halves.
  std::ranges::sort(nodes);
  return nodes;
}

void seed_graphs(int group_id, std::set<std::vector<int>>& known_node_lists) {
  const InvariantGroup& group = invariantGroup[group_id];
  const std::vector<int> owners = owners_in(group);
  std::vector<int> seeds = dis_ginitial_state.F;
  std::erase_if(seeds, [&](int fact) { return owners[fact] == kNotMember; });

  const auto seed_for = [&](int object) {
    for (const int fact : seeds) {
      if (owners[fact] != object) continue;
      // Seeds that reach each other give the same list and so a single graph, even across groups.
      // If 3 reaches 8 but 8 does not reach 3, the lists {3, 8} and {8} both stay, as separate
      // graphs.
      const auto [nodes, is_new] = known_node_lists.insert(closure_of(fact, object, owners));
      if (!is_new) continue;
      TransitiveGraph& graph = transitiveGraph.emplace_back();
      graph.object = object;
      graph.group_id = group_id;
      graph.nodes = *nodes;
    }
  };
  if (group.type == kNoObjectType) {
    seed_for(kNoObject);
  } else {
    std::ranges::for_each(gtypes[group.type].consts, seed_for);
  }
}

// An operator on an edge deletes something, so it has a first effect.
const std::vector<int>& first_preconditions(int op) { return dis_gef_conn[dis_gop_conn[op].E.front()].PC; }

// `ops` must not be empty. The result keeps the order of the first operator's preconditions.
std::vector<int> common_preconditions(const std::vector<int>& ops, int start_fact) {
  std::vector<int> common;
  for (const int fact : first_preconditions(ops.front())) {
    const auto needs_fact = [&](int op) { return contains(first_preconditions(op), fact); };
    if (fact != start_fact && std::ranges::all_of(ops, needs_fact)) common.push_back(fact);
  }
  return common;
}

// `node_of_fact` is -1 throughout, before and after.
void build_edges(TransitiveGraph& graph, std::vector<int>& node_of_fact) {
  for (int node = 0; node < size_of(graph.nodes); ++node) node_of_fact[graph.nodes[node]] = node;
  std::vector<std::vector<int>> ops_to(graph.nodes.size());
  std::vector<int> ends;
  for (int from = 0; from < size_of(graph.nodes); ++from) {
    ends.clear();
    for_each_successor(graph.nodes[from], [&](int fact, int op) {
      const int to = node_of_fact[fact];
      if (to < 0) return;
      // An empty list means that `to` is met for the first time from this node, so `ends` holds it
      // once.
      if (ops_to[to].empty()) ends.push_back(to);
      ops_to[to].push_back(op);
    });
    // Sorting the ends, with `from` already ascending, gives `edge_list` the order that
    // `edges_from` needs.
    std::ranges::sort(ends);
    for (const int to : ends) {
      graph.edge_list.push_back({from, to, ops_to[to], common_preconditions(ops_to[to], graph.nodes[from])});
      // The lists are shared by all start nodes, so each is emptied before the next one.
      ops_to[to].clear();
    }
  }
  graph.edge_list.shrink_to_fit();
  for (const int fact : graph.nodes) node_of_fact[fact] = -1;
}

void analyze_dependency_relationship(int id, const std::vector<std::vector<int>>& graphs_of_fact) {
  static NumberSet seen_facts;
  static NumberSet seen_graphs;
  seen_facts.clear();
  seen_graphs.clear();
  TransitiveGraph& graph = transitiveGraph[id];
  const auto depend_on_holders = [&](int fact) {
    for (const int other : graphs_of_fact[fact]) {
      if (other != id && seen_graphs.insert(other)) graph.depends_on.push_back(other);
    }
  };
  for (const TransitiveEdge& edge : graph.edge_list) {
    for (const int op : edge.ops) {
      for (const int fact : first_preconditions(op)) {
        // Many operators share preconditions; each fact's graphs need to be looked through only
        // once.
        if (seen_facts.insert(fact)) depend_on_holders(fact);
      }
    }
  }
  std::ranges::sort(graph.depends_on);
  // The caller goes through the ids in ascending order, which keeps `depended_by` ascending
  // without a sort.
  for (const int other : graph.depends_on) transitiveGraph[other].depended_by.push_back(id);
}

}  // namespace

int TransitiveGraph::node_of(int fact) const {
  const auto found = std::ranges::lower_bound(nodes, fact);
  return found != nodes.end() && *found == fact ? static_cast<int>(found - nodes.begin()) : -1;
}

std::span<const TransitiveEdge> TransitiveGraph::edges_from(int node) const {
  return std::ranges::equal_range(edge_list, node, {}, &TransitiveEdge::from);
}

// A fact beyond the table, as any is before the first build, belongs to no graph.
int state_group_of(int fact) { return fact < size_of(first_graph_of_fact) ? first_graph_of_fact[fact] : -1; }

void build_transitive_graph() {
  transitiveGraph.clear();
  std::set<std::vector<int>> known_node_lists;
  for (int group = 0; group < size_of(invariantGroup); ++group) seed_graphs(group, known_node_lists);

  std::vector<std::vector<int>> graphs_of_fact(grelevant_facts.size());
  std::vector<int> node_of_fact(grelevant_facts.size(), -1);
  for (int id = 0; id < size_of(transitiveGraph); ++id) {
    build_edges(transitiveGraph[id], node_of_fact);
    for (const int fact : transitiveGraph[id].nodes) graphs_of_fact[fact].push_back(id);
  }
  for (int id = 0; id < size_of(transitiveGraph); ++id) analyze_dependency_relationship(id, graphs_of_fact);

  first_graph_of_fact.clear();
  for (const std::vector<int>& graphs : graphs_of_fact)
    first_graph_of_fact.push_back(graphs.empty() ? -1 : graphs.front());
  for (AccompanyGroup& group : accompanyGroup) generate_accompany_group(group);
}

}  // namespace korvex
