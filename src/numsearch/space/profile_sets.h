// Sets of profiles, which are rows of numbers of one length, with one query: does some member
// reach a given profile in every place? Numeric tasks put thousands of incomparable states under
// one set of facts, so each set is a tree of cells, and a query skips every cell whose ceiling is
// too low somewhere.
#pragma once

#include <memory_resource>
#include <span>
#include <vector>

namespace korvex {

class ProfileSets {
 public:
  using Profile = std::span<const float>;

  // The number that the next new set will get.
  int next_set() const { return static_cast<int>(cells_.size()); }
  void add_set() { cells_.emplace_back(); }

  void insert(int set, Profile profile);
  bool covers(int set, Profile profile);
  void clear();

 private:
  static constexpr int kNone = -1;

  struct Member {
    const float* values = nullptr;
    int next = kNone;  // in its cell
  };

  struct Cell {
    float* ceiling = nullptr;  // the highest value of its members in each place; none at a root
    int first = kNone;         // the members of a leaf
    int count = 0;
    int low = kNone;  // the lower half of a split cell; the upper half is the cell after that
    int axis = 0;
    float pivot = 0;  // members above it on the axis are in the upper half

    int half_for(const float* values) const { return low + (values[axis] > pivot); }
  };

  float* copy_of(Profile profile);
  void raise_ceiling(Cell& cell, Profile profile);
  void link(Cell& leaf, int member);
  bool choose_split(Cell& leaf, int width) const;
  void split(int leaf, int width);

  std::vector<Cell> cells_;
  std::vector<Member> members_;
  std::pmr::monotonic_buffer_resource rows_;
  std::vector<int> unvisited_;
};

}  // namespace korvex
