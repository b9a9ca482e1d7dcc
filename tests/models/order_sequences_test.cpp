/*
 * Checks the search for order sequences and the cutting of the order-product graph on inclusions
 * small enough to work out by hand. Each Inclusions value gives the number of products and then
 * the products of each order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "models/orders/graph_partitioning.h"
#include "models/orders/sequence_search.h"

namespace korvex::orders {
namespace {

// Replays the steps with a running count: a Start adds one, a Ship takes one away, and other kinds
// leave it alone.
int most_open_at_once(const StepCodes& steps) {
  int open = 0;
  int peak = 0;
  for (const StepCode step : steps) {
    open += (step.kind == StepKind::Start) - (step.kind == StepKind::Ship);
    peak = std::max(peak, open);
  }
  return peak;
}

TEST(OrderSequences, ChainOfOrdersNeedsTwoStacksWhateverTheirNumbers) {
  // Shared products link the orders as 1-4-0-2-3, so neighbours overlap in pairs and two are open
  // at once.
  const Inclusions chain = {4, {{1, 2}, {0}, {2, 3}, {3}, {0, 1}}};
  const std::optional<Sequence> sequence = solve1001pro(chain, 6, 0);
  ASSERT_TRUE(sequence);
  EXPECT_EQ(most_open_at_once(steps_of(chain, *sequence)), 2);
  // A peak of 2 does not satisfy a bound of 2: the sequence has to stay below it.
  EXPECT_FALSE(solve1001pro(chain, 2, 0));
}

TEST(OrderSequences, MetisCutsTheLightEdgeEvenBesideHardConstraints) {
  // Orders 0 and 2 share products 0 and 1, orders 1 and 3 share 2 and 3; order 0 also has product 3.
  const Inclusions pairs = {4, {{0, 1, 3}, {2, 3}, {0, 1}, {2, 3}}};
  // Splitting orders 0 and 2 from 1 and 3 cuts just the edge from order 0 to product 3, at cost 1.
  const auto weight = [](int order, int product) { return order == 0 && product == 3 ? 1 : 1e9; };
  const Partition partition = graph_partitioning(pairs, weight, 2);
  for (int order = 0; order < pairs.num_orders(); ++order) {
    for (const int product : pairs.includes[order]) {
      EXPECT_EQ(partition.order_part[order] != partition.product_part[product], weight(order, product) == 1);
    }
  }
}

TEST(OrderSequences, CuttingEndsWhenNoBoundCanBeMet) {
  const Inclusions shared = {1, {{0}, {0}, {0}}};
  const auto weight = [](int, int) { return 1; };
  EXPECT_TRUE(solve1001sp(shared, weight, 2));
  EXPECT_FALSE(solve1001sp(shared, weight, 1));
  EXPECT_FALSE(solve1001sp(shared, weight, -1));
}

}  // namespace
}  // namespace korvex::orders
