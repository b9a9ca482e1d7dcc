// The heart of the order-sequencing model. Making a product opens every order that includes it, and
// an order stays open until it is shipped. This finds a sequence of shipments that keeps few orders
// open at once. Orders and products are counted from 0.
#pragma once

#include <optional>
#include <vector>

namespace korvex::orders {

struct Inclusions {
  int num_products = 0;
  std::vector<std::vector<int>> includes;  // by order: its products, ascending

  int num_orders() const { return static_cast<int>(includes.size()); }

  // By product: the orders that include it, ascending.
  std::vector<std::vector<int>> orders_by_product() const;
};

using Sequence = std::vector<int>;

// A depth-first branch and bound with a limit on its effort. It gives the best sequence it meets
// with fewer than `bound` orders open at once, and stops at one with no more than `good_enough`.
std::optional<Sequence> solve1001pro(const Inclusions& inclusions, int bound, int good_enough);

enum class StepKind { Start, Make, Ship };

struct StepCode {
  StepKind kind;
  int number;  // of an order, or of a product for Make

  bool operator==(const StepCode&) const = default;
};

using StepCodes = std::vector<StepCode>;

// Starts each order and makes each product as late as the sequence allows.
StepCodes steps_of(const Inclusions& inclusions, const Sequence& sequence);

}  // namespace korvex::orders
