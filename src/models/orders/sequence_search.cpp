#include "models/orders/sequence_search.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "support/bit_rows.h"
#include "support/containers.h"

namespace korvex::orders {
namespace {

constexpr int kMaxNodes = 100000;
constexpr int kRuledOut = std::numeric_limits<int>::max();

struct Load {
  int open = 0;
  int peak = 0;  // the most orders that were open at once
};

// Which products are made need not be tracked: shipping an order starts just those that share a
// product with it and are not started yet.
class BranchAndBound {
 public:
  BranchAndBound(const Inclusions& inclusions, int bound)
      : orders_(inclusions.num_orders()),
        bound_(bound),
        sharing_(orders_, orders_),
        started_(orders_ + 1, orders_),
        shipped_(orders_) {
    for (int order = 0; order < orders_; ++order) set_bit(sharing_[order], order);
    for (const std::vector<int>& sharers : inclusions.orders_by_product()) {
      for (const int order : sharers) {
        for (const int other : sharers) set_bit(sharing_[order], other);
      }
    }
  }

  std::optional<Sequence> run(int good_enough) {
    extend({.peak = good_enough});
    return best_sequence_;
  }

 private:
  int depth() const { return size_of(sequence_); }

  Load after_shipping(int order, ConstBitSpan started, Load load) const {
    const ConstBitSpan sharing = sharing_[order];
    for (size_t i = 0; i < sharing.size(); ++i) load.open += std::popcount(sharing[i] & ~started[i]);
    return {load.open - 1, std::max(load.peak, load.open)};
  }

  // Leaves the started orders in the row of the next depth.
  Load ship_order(int order, Load load) {
    std::ranges::copy(started_[depth()], started_[depth() + 1].begin());
    unite(started_[depth() + 1], sharing_[order]);
    return after_shipping(order, started_[depth()], load);
  }

  // The peak after shipping this order and the best one after it.
  int ship_two_order_h(int order, Load load) {
    ++num_nodes_;
    const Load first = ship_order(order, load);
    if (first.peak >= bound_) return kRuledOut;
    Load best = {orders_, orders_};
    for (int next = 0; next < orders_; ++next) {
      if (shipped_[next]) continue;
      const Load second = next == order ? first : after_shipping(next, started_[depth() + 1], first);
      if (second.peak <= best.peak && second.open < best.open) best = second;
    }
    return best.peak;
  }

  void extend(Load load) {
    if (depth() == orders_) {
      bound_ = load.peak;
      best_sequence_ = sequence_;
      return;
    }
    if (num_nodes_ >= kMaxNodes) return;

    std::vector<int> h(orders_, kRuledOut);
    for (int order = 0; order < orders_; ++order) {
      if (!shipped_[order]) h[order] = ship_two_order_h(order, load);
    }
    // The bound drops with every sequence found, and so prunes the candidates that are left.
    for (auto best = std::ranges::min_element(h); *best < bound_; best = std::ranges::min_element(h)) {
      const int order = static_cast<int>(best - h.begin());
      *best = kRuledOut;
      const Load next = ship_order(order, load);
      shipped_[order] = true;
      sequence_.push_back(order);
      extend(next);
      sequence_.pop_back();
      shipped_[order] = false;
    }
  }

  const int orders_;
  int bound_;
  int num_nodes_ = 0;
  BitMatrix sharing_;  // by order: itself, and the orders with which it shares a product
  BitMatrix started_;  // by depth: the orders that are open or shipped
  std::vector<char> shipped_;
  Sequence sequence_;
  std::optional<Sequence> best_sequence_;
};

}  // namespace

std::vector<std::vector<int>> Inclusions::orders_by_product() const {
  std::vector<std::vector<int>> orders(num_products);
  for (int order = 0; order < num_orders(); ++order) {
    for (const int product : includes[order]) orders[product].push_back(order);
  }
  return orders;
}

std::optional<Sequence> solve1001pro(const Inclusions& inclusions, int bound, int good_enough) {
  return BranchAndBound(inclusions, bound).run(good_enough);
}

StepCodes steps_of(const Inclusions& inclusions, const Sequence& sequence) {
  const std::vector<std::vector<int>> orders_of = inclusions.orders_by_product();
  std::vector<bool> started(inclusions.num_orders());
  std::vector<bool> made(inclusions.num_products);
  StepCodes steps;
  const auto start = [&](int order) {
    if (!started[order]) steps.push_back({StepKind::Start, order});
    started[order] = true;
  };
  for (const int order : sequence) {
    for (const int product : inclusions.includes[order]) {
      if (made[product]) continue;
      std::ranges::for_each(orders_of[product], start);
      steps.push_back({StepKind::Make, product});
      made[product] = true;
    }
    start(order);  // it may have no products
    steps.push_back({StepKind::Ship, order});
  }
  return steps;
}

}  // namespace korvex::orders
