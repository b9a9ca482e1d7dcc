// Many short lists in one block of memory, for the loops that run once per evaluated state.
#pragma once

#include <numeric>
#include <span>
#include <utility>
#include <vector>

namespace korvex {

template <class Item>
class FlatLists {
 public:
  // An item and the number of the list that it belongs to.
  using Entries = std::vector<std::pair<int, Item>>;

  FlatLists() = default;

  // Each list keeps the order that its items have in `entries`.
  FlatLists(int num_lists, const Entries& entries) : starts_(num_lists + 2), items_(entries.size()) {
    for (const auto& entry : entries) ++starts_[entry.first + 2];
    std::partial_sum(starts_.begin(), starts_.end(), starts_.begin());
    for (const auto& [list, item] : entries) items_[starts_[list + 1]++] = item;
    starts_.pop_back();
  }

  void push_back(std::span<const Item> list) {
    items_.insert(items_.end(), list.begin(), list.end());
    starts_.push_back(static_cast<int>(items_.size()));
  }

  void clear() {
    starts_.resize(1);
    items_.clear();
  }

  std::span<const Item> operator[](int list) const {
    return {items_.data() + starts_[list], items_.data() + starts_[list + 1]};
  }

  int size() const { return static_cast<int>(starts_.size()) - 1; }
  bool has_items() const { return !items_.empty(); }

 private:
  std::vector<int> starts_ = {0};
  std::vector<Item> items_;
};

}  // namespace korvex
