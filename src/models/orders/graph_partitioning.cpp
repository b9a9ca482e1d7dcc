/*
 * Finds a sequence of orders that respects a bound on open orders, giving up products where the
 * full graph does not allow one. solve1001sp first tries the graph uncut, then alternates between
 * partitioning it, dropping the edges that cross parts, and searching again with twice as many
 * parts. Orders and products share one vertex numbering for METIS, orders first, and the result is
 * split back at that border. Steps found on a cut graph are finally rearranged so that
 * neighbouring parts overlap.
 */
#include "models/orders/graph_partitioning.h"

#include <metis.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "support/containers.h"

namespace korvex::orders {
namespace {

// The orders and then the products as vertices, with every edge listed from both ends.
struct CompressedGraph {
  // The neighbours of vertex v lie from offsets[v] up to offsets[v + 1]. If order 0 includes
  // products 0 and 2, order 1 includes product 2, and there are 3 products, the offsets are 0, 2,
  // 3, 4, 4, 6.
  std::vector<idx_t> offsets = {0};
  std::vector<idx_t> neighbours;
  std::vector<idx_t> weights;
};

CompressedGraph compress(const Inclusions& inclusions, const EdgeWeight& weight) {
  // METIS sums weights in its index type, and a hard constraint alone weighs 1e8.
  size_t edges = 1;
  for (const std::vector<int>& products : inclusions.includes) edges += products.size();
  // Every edge is listed twice, so all weights together stay within half the range of idx_t. With
  // 99 edges and a 32-bit idx_t the cap is 5368709.
  const double heaviest = std::floor(std::numeric_limits<idx_t>::max() / 4.0 / static_cast<double>(edges));

  CompressedGraph graph;
  const auto add_edge = [&](int neighbour, int order, int product) {
    graph.neighbours.push_back(neighbour);
    graph.weights.push_back(static_cast<idx_t>(std::clamp(std::round(weight(order, product)), 0.0, heaviest)));
  };
  for (int order = 0; order < inclusions.num_orders(); ++order) {
    for (const int product : inclusions.includes[order]) add_edge(inclusions.num_orders() + product, order, product);
    graph.offsets.push_back(size_of(graph.neighbours));
  }
  const std::vector<std::vector<int>> orders_of = inclusions.orders_by_product();
  for (int product = 0; product < inclusions.num_products; ++product) {
    for (const int order : orders_of[product]) add_edge(order, order, product);
    graph.offsets.push_back(size_of(graph.neighbours));
  }
  return graph;
}

std::optional<Partition> bisect_recursively(const Inclusions& inclusions, const EdgeWeight& weight, idx_t nparts) {
  CompressedGraph graph = compress(inclusions, weight);
  idx_t vertices = size_of(graph.offsets) - 1;
  idx_t balance_constraints = 1;
  idx_t cut = 0;
  std::vector<idx_t> part(vertices);
  const int status =
      METIS_PartGraphRecursive(&vertices, &balance_constraints, graph.offsets.data(), graph.neighbours.data(), nullptr,
                               nullptr, graph.weights.data(), &nparts, nullptr, nullptr, nullptr, &cut, part.data());
  if (status != METIS_OK) return std::nullopt;
  const auto first_product = part.begin() + inclusions.num_orders();
  return Partition{{part.begin(), first_product}, {first_product, part.end()}};
}

Partition one_part_for_each_order(const Inclusions& inclusions) {
  Partition partition;
  partition.order_part.resize(inclusions.num_orders());
  std::iota(partition.order_part.begin(), partition.order_part.end(), 0);
  for (const std::vector<int>& orders : inclusions.orders_by_product()) {
    // A product goes with the first order listed for it, so its other orders lose it in the cut.
    // One that nobody ordered gets part 0, which cuts nothing.
    partition.product_part.push_back(orders.empty() ? 0 : orders.front());
  }
  return partition;
}

void cut_between_parts(Inclusions& inclusions, const Partition& partition) {
  for (int order = 0; order < inclusions.num_orders(); ++order) {
    std::erase_if(inclusions.includes[order],
                  [&](int product) { return partition.product_part[product] != partition.order_part[order]; });
  }
}

// Once all orders of a part are started, each of its shipments frees a stack for good. The next
// order takes it at once, and may so get products of that part as well.
void overlap_parts(StepCodes& steps, const std::vector<int>& order_part) {
  // Needs at least one order, as the maximum of an empty range is undefined. solve1001sp
  // partitions only when there are two or more.
  std::vector<int> unstarted(std::ranges::max(order_part) + 1);
  for (const int part : order_part) ++unstarted[part];
  for (auto step = steps.begin(); step != steps.end(); ++step) {
    if (step->kind == StepKind::Start) --unstarted[order_part[step->number]];
    if (step->kind != StepKind::Ship || unstarted[order_part[step->number]] > 0) continue;
    const auto start = std::ranges::find(step, steps.end(), StepKind::Start, &StepCode::kind);
    if (start == steps.end()) return;
    const auto makes_end = std::find_if(start + 1, steps.end(), [](StepCode s) { return s.kind != StepKind::Make; });
    // Ship a, Make p, Ship b, Start c, Make q becomes Ship a, Start c, Make q, Make p, Ship b. The
    // loop meets the moved start next and counts it then.
    std::rotate(step + 1, start, makes_end);
  }
}

}  // namespace

Partition graph_partitioning(const Inclusions& inclusions, const EdgeWeight& weight, int nparts) {
  if (nparts < inclusions.num_orders()) {
    if (auto partition = bisect_recursively(inclusions, weight, nparts)) return *partition;
  }
  return one_part_for_each_order(inclusions);
}

std::optional<BoundedSteps> solve1001sp(Inclusions inclusions, const EdgeWeight& weight, int bound) {
  std::optional<Partition> partition;
  // With 5 orders the tries are uncut, 2 parts, 4 parts and one part for each order, after which
  // there is nothing finer.
  for (int nparts = 1;; nparts *= 2) {
    if (const std::optional<Sequence> sequence = solve1001pro(inclusions, bound, bound - 1)) {
      // Built from the cut graph, so dropped products are not made for their sake; the sequence is
      // returned too, from which a caller can derive steps with every product.
      StepCodes steps = steps_of(inclusions, *sequence);
      if (partition) overlap_parts(steps, partition->order_part);
      return BoundedSteps{*sequence, steps, partition.has_value()};
    }
    if (nparts >= inclusions.num_orders()) return std::nullopt;
    partition = graph_partitioning(inclusions, weight, 2 * nparts);
    // Cuts add up: an edge dropped in one round is missing in all later ones. The caller's graph
    // is untouched, since inclusions is a copy.
    cut_between_parts(inclusions, *partition);
  }
}

}  // namespace korvex::orders
