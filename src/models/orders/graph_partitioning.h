// When there are too few stacks to serve all orders in full, some have to go without a product.
// This cuts the graph of orders and products into parts, until each part can be served in turn.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "models/orders/sequence_search.h"

namespace korvex::orders {

// What it costs to cut the edge between an order and one of its products.
using EdgeWeight = std::function<double(int order, int product)>;

struct Partition {
  std::vector<int> order_part;
  std::vector<int> product_part;
};

// A partition into `nparts` parts with a light cut, by METIS. With at least as many parts as
// orders, or should METIS fail, each order is a part of its own.
Partition graph_partitioning(const Inclusions& inclusions, const EdgeWeight& weight, int nparts);

struct BoundedSteps {
  Sequence sequence;
  StepCodes steps;
  bool partitioned = false;
};

// Steps that keep fewer than `bound` orders open, cutting ever finer until there are any.
std::optional<BoundedSteps> solve1001sp(Inclusions inclusions, const EdgeWeight& weight, int bound);

}  // namespace korvex::orders
