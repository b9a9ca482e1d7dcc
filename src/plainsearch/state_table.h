// A numbered set of states, compared by their facts in any order. The forward searches keep the
// facts of their nodes here, all in one pool.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace korvex {

class StateTable {
 public:
  StateTable();

  int size() const { return static_cast<int>(entries_.size()); }

  // The number of the state with these facts, or -1.
  int find(std::span<const int> facts) const;

  // Adds a state under the next number.
  void add(std::span<const int> facts);

  // Forgets all but the first `count` states.
  void truncate(int count);

  // Valid until the next state is added.
  std::span<const int> facts_of(int state) const;

 private:
  struct Entry {
    std::size_t end = 0;  // of its facts in the pool
    std::uint32_t key = 0;
    int older = -1;  // the next state in its bucket
  };

  std::size_t bucket_of(std::uint32_t key) const { return key & (buckets_.size() - 1); }
  bool has_facts(int state, std::span<const int> facts) const;
  void link(int state);

  std::vector<int> pool_;
  std::vector<Entry> entries_;
  std::vector<int> buckets_;  // the newest state of each; their number is a power of two
  mutable std::vector<bool> marked_;
};

}  // namespace korvex
