/*
 * Estimates how far a state is from the fact goals by walking its facts through their transition
 * graphs. For each goal, `goal_distance` gives a copy of the facts to a `Walker`, which runs a
 * shortest-path search in the graph and recurses into the graphs that it depends on when no
 * operator of an edge applies at once. The working state travels with the search, so a step is
 * measured in the state that the steps before it left. The facts have to stay ascending
 * throughout, because membership is a binary search.
 */
#include "numsearch/graph_distance.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "numfront/connectivity.h"
#include "numsearch/analysis/transition_graphs.h"
#include "numsearch/heuristic.h"
#include "numsearch/ranked_successors.h"
#include "pddl/grounding/name_tables.h"
#include "support/containers.h"
#include "support/scoped_value.h"

namespace korvex {
namespace {

constexpr int kInfinite = 65535;
constexpr int kNoObject = -1;

// Deeper in the recursion than this, the first operator that can be made applicable is good enough.
constexpr int kCutOffDepth = 4;

// The type of the trucks in a depot domain. A move and the moves that prepare it keep to one.
constexpr int kMajorType = 7;

using Facts = std::vector<int>;  // ascending

// By graph and start node, for the graphs whose distances do not depend on the state.
std::map<std::pair<int, int>, std::vector<int>> dist_cache;

bool has(const Facts& facts, int fact) { return std::ranges::binary_search(facts, fact); }

// Keeps the list ascending and free of duplicates, on which `has` relies.
void insert(Facts& facts, int fact) {
  if (!has(facts, fact)) facts.insert(std::ranges::lower_bound(facts, fact), fact);
}

// Only an operator's first effect counts here. An operator without effects gets the shared empty
// record, so it needs nothing and changes nothing.
const dis_EfConn& effect_of(int op) {
  static const dis_EfConn kNone;
  return dis_gop_conn[op].E.empty() ? kNone : dis_gef_conn[dis_gop_conn[op].E.front()];
}

// The deletes are all checked before the first change, so a refusal leaves `facts` as it was.
// Deletes go before adds, so a fact in both lists ends up present.
bool apply_action_effect(Facts& facts, int op) {
  const dis_EfConn& effect = effect_of(op);
  if (!std::ranges::all_of(effect.D, [&](int fact) { return has(facts, fact); })) return false;
  for (const int fact : effect.D) std::erase(facts, fact);
  for (const int fact : effect.A) insert(facts, fact);
  return true;
}

bool is_major(int object) { return size_of(gtypes) > kMajorType && gis_member(object, kMajorType); }

int major_object_of(int op) {
  const auto found = std::ranges::find_if(dis_gop_conn[op].args, is_major);
  return found == dis_gop_conn[op].args.end() ? kNoObject : *found;
}

// Measures distances while it moves the objects of a working state along the paths that it finds.
class Walker {
 public:
  explicit Walker(Facts facts) : facts_(std::move(facts)) {}

  // Besides the distance, this leaves in `facts_` the state at the end of the path, from which the
  // caller's next measurement starts.
  int calc_fact_distance(int from, int to, int graph_id) {
    if (from == to) return 0;
    const TransitiveGraph& graph = transitiveGraph[graph_id];
    // The cache holds distances but no paths, so only the object's own fact is exchanged.
    if (const auto cached = dist_cache.find({graph_id, from}); cached != dist_cache.end()) {
      std::erase(facts_, graph.nodes[from]);
      insert(facts_, graph.nodes[to]);
      return cached->second[to];
    }
    // A search in this group is already running further out. The flat cost of 1 ends a recursion
    // that graphs depending on each other could otherwise continue without end.
    if (contains(open_groups_, graph.group_id)) return 1;

    open_groups_.push_back(graph.group_id);
    const std::vector<int> distances = calc_dijkstra(graph, from, to);
    open_groups_.pop_back();
    // Without dependencies the search does not stop at the target, so the distances to all nodes
    // are final and can serve later targets.
    if (graph.depends_on.empty()) dist_cache[{graph_id, from}] = distances;
    return distances[to];
  }

 private:
  // Ties go to the lowest node number. Nodes still at `kInfinite` do not qualify, so the search
  // ends once nothing reachable is left.
  static std::optional<int> nearest_unvisited(const std::vector<int>& distances, const std::vector<bool>& visited) {
    std::optional<int> nearest;
    for (int node = 0; node < size_of(distances); ++node) {
      if (!visited[node] && distances[node] < (nearest ? distances[*nearest] : kInfinite)) nearest = node;
    }
    return nearest;
  }

  // Edges are dear in a graph that depends on others, so there the first into the target ends the
  // search, and only the target's distance counts.
  std::vector<int> calc_dijkstra(const TransitiveGraph& graph, int start, int target) {
    std::vector<int> distances(graph.nodes.size(), kInfinite);
    std::vector<bool> visited(graph.nodes.size());
    std::vector<Facts> states(graph.nodes.size());
    distances[start] = 0;
    states[start] = facts_;

    bool stopped = false;
    for (std::optional<int> node = start; node && !stopped; node = nearest_unvisited(distances, visited)) {
      visited[*node] = true;
      for (const TransitiveEdge& edge : graph.edges_from(*node)) {
        if (edge.to == *node || edge.to == start) continue;
        // Weighing an edge changes `facts_`, so each edge starts again from the state in which its
        // source node was reached.
        facts_ = states[*node];
        if (const int distance = distances[*node] + get_edge_weight(edge, graph); distance < distances[edge.to]) {
          distances[edge.to] = distance;
          states[edge.to] = facts_;
        }
        stopped = edge.to == target && !graph.depends_on.empty();
        if (stopped) break;
      }
    }
    // An unreached target leaves the working state as it was before the search.
    facts_ = states[distances[target] < kInfinite ? target : start];
    return distances;
  }

  // An operator that applies at once costs 1. Otherwise candidates are each prepared from the same
  // state, and the cheapest preparation plus 1 is the weight: preparations of 4 and 2 give 3. The
  // working state follows the chosen operator.
  int get_edge_weight(const TransitiveEdge& edge, const TransitiveGraph& graph) {
    for (const int op : edge.ops) {
      if (conflicts(op) || !std::ranges::all_of(effect_of(op).PC, [&](int fact) { return has(facts_, fact); }))
        continue;
      apply_action_effect(facts_, op);
      return 1;
    }

    const Facts before = facts_;
    Facts best_facts = before;
    int best_op = 0;
    int best_cost = kInfinite;
    for (const int op : exempt_sym_obj_action(edge.ops)) {
      facts_ = before;
      if (const int cost = preparation_cost(op, graph.nodes[edge.from], graph); cost < best_cost) {
        best_cost = cost;
        best_op = op;
        best_facts = facts_;
      }
      if (best_cost < kInfinite && size_of(open_groups_) > kCutOffDepth) break;
    }
    facts_ = std::move(best_facts);
    // The preparations may have removed a fact that the operator deletes; then the edge counts as
    // impassable.
    return best_cost < kInfinite && apply_action_effect(facts_, best_op) ? best_cost + 1 : kInfinite;
  }

  // Preconditions are established in turn, each in the state that the one before left. An outer
  // move's major object takes precedence over this operator's own, and the sum is capped at
  // `kInfinite`.
  int preparation_cost(int op, int start_fact, const TransitiveGraph& graph) {
    const ScopedValue tie(major_object_, major_object_ == kNoObject ? major_object_of(op) : major_object_);
    int cost = 0;
    for (const int fact : effect_of(op).PC) {
      if (fact != start_fact) cost = std::min(cost + distance_to(fact, graph), kInfinite);
    }
    return cost;
  }

  int distance_to(int fact, const TransitiveGraph& graph) {
    for (const int other_id : graph.depends_on) {
      const TransitiveGraph& other = transitiveGraph[other_id];
      const int target = other.node_of(fact);
      if (target < 0) continue;
      // The loop runs over a copy because measuring a distance changes `facts_`.
      for (const int present : Facts(facts_)) {
        if (other.node_of(present) < 0) continue;
        const int distance = calc_fact_distance(other.node_of(present), target, other_id);
        if (distance < kInfinite) return distance;
      }
    }
    return kInfinite;
  }

  bool conflicts(int op) const {
    const int object = major_object_of(op);
    return major_object_ != kNoObject && object != kNoObject && object != major_object_;
  }

  int place_of(int object) const {
    const auto fact = std::ranges::find_if(facts_, [&](int present) { return ft_arg(present, 0) == object; });
    return fact == facts_.end() ? kNoObject : ft_arg(*fact, 1);
  }

  bool has_earlier_twin(int object) const {
    if (!is_major(object) || place_of(object) == kNoObject) return false;
    const std::vector<int>& majors = gtypes[kMajorType].consts;
    return std::any_of(majors.begin(), std::ranges::find(majors, object),
                       [&](int earlier) { return place_of(earlier) == place_of(object); });
  }

  // Of two major objects at one place, only the earlier needs to be tried for unloading.
  std::vector<int> exempt_sym_obj_action(std::vector<int> ops) const {
    std::erase_if(ops, [&](int op) {
      return conflicts(op) ||
             (dis_gop_conn[op].name == "UNLOAD" &&
              std::ranges::any_of(dis_gop_conn[op].args, [&](int arg) { return has_earlier_twin(arg); }));
    });
    return ops;
  }

  Facts facts_;
  std::vector<int> open_groups_;  // the invariant groups of the running searches, outermost first
  int major_object_ = kNoObject;
};

// Averages over the distances that are not 0 and rounds up: 0, 2 and 3 give 5 / 2, so 3. One
// walker serves all facts of a graph, so later facts are measured after the earlier ones have
// moved.
int goal_distance(const Facts& facts, int goal) {
  double sum = 0;
  int count = 0;
  for (int graph_id = 0; graph_id < size_of(transitiveGraph); ++graph_id) {
    const TransitiveGraph& graph = transitiveGraph[graph_id];
    const int target = graph.node_of(goal);
    if (target < 0) continue;
    Walker walker(facts);
    for (const int fact : facts) {
      if (graph.node_of(fact) < 0) continue;
      const int distance = walker.calc_fact_distance(graph.node_of(fact), target, graph_id);
      sum += distance;
      count += distance != 0;
    }
  }
  return count == 0 ? 0 : static_cast<int>(std::ceil(sum / count));
}

}  // namespace

int get_state_distance(const dis_State& state) {
  Facts facts = state.F;
  std::ranges::sort(facts);
  int total = 0;
  for (const int goal : dis_gflogic_goal) total += goal_distance(facts, goal);
  return total;
}

// The cheaper dead-end test comes first, and a dead end leaves `dis_gH` without a new ranking.
int CG_get_1P_and_H(const dis_State& state) {
  if (dis_get_1P(state) == kDeadEnd) return kDeadEnd;
  const int distance = get_state_distance(state);
  rank_successors(state, get_state_distance, distance);
  return distance;
}

int CG_get_1P_and_A(const dis_State& state) {
  return dis_get_1P_and_A(state) == kDeadEnd ? kDeadEnd : get_state_distance(state);
}

}  // namespace korvex
