/*
 * Answers whether some stored row is at least as high as a queried one in every place, using a
 * binary tree of cells for each set. A set's number is the index of its root cell. Inserts descend
 * by axis and pivot to a leaf, chain the row there and split the leaf when it is too full. Rows
 * and ceilings share one arena that is freed only as a whole, so cells and members hold bare
 * pointers into it.
 */
#include "numsearch/space/profile_sets.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "support/containers.h"

namespace korvex {
namespace {

constexpr int kLeafCapacity = 16;

bool reaches(const float* values, ProfileSets::Profile profile) {
  return std::equal(profile.begin(), profile.end(), values, std::less_equal<>());
}

}  // namespace

void ProfileSets::clear() {
  cells_.clear();
  members_.clear();
  rows_.release();
}

bool ProfileSets::covers(int set, Profile profile) {
  unvisited_.assign(1, set);
  while (!unvisited_.empty()) {
    const Cell& cell = cells_[unvisited_.back()];
    unvisited_.pop_back();
    if (cell.ceiling != nullptr && !reaches(cell.ceiling, profile)) continue;
    for (int member = cell.first; member != kNone; member = members_[member].next) {
      if (reaches(members_[member].values, profile)) return true;
    }
    if (cell.low == kNone) continue;
    // The profile's own half comes first, since most covered profiles are exact repeats.
    unvisited_.push_back(cell.low + 1);
    // Members of the lower half are at most the pivot on the axis. With a pivot of 5, a profile
    // with 7 there can be reached only from the upper half, while one with 3 may be reached from
    // both.
    if (cell.half_for(profile.data()) == cell.low) unvisited_.push_back(cell.low);
  }
  return false;
}

void ProfileSets::insert(int set, Profile profile) {
  int cell = set;
  while (cells_[cell].low != kNone) {
    cell = cells_[cell].half_for(profile.data());
    // If a ceiling stayed below the new row, `covers` would skip a cell that holds the answer.
    raise_ceiling(cells_[cell], profile);
  }
  members_.push_back({copy_of(profile)});
  link(cells_[cell], size_of(members_) - 1);
  if (cells_[cell].count > kLeafCapacity) split(cell, size_of(profile));
}

float* ProfileSets::copy_of(Profile profile) {
  auto* const row = static_cast<float*>(rows_.allocate(profile.size_bytes(), alignof(float)));
  std::ranges::copy(profile, row);
  return row;
}

void ProfileSets::raise_ceiling(Cell& cell, Profile profile) {
  if (cell.ceiling == nullptr) cell.ceiling = copy_of(profile);
  for (std::size_t place = 0; place < profile.size(); ++place) {
    cell.ceiling[place] = std::max(cell.ceiling[place], profile[place]);
  }
}

void ProfileSets::link(Cell& leaf, int member) {
  members_[member].next = std::exchange(leaf.first, member);
  ++leaf.count;
}

// Takes the axis whose midpoint divides the members most evenly. False when none divides them.
bool ProfileSets::choose_split(Cell& leaf, int width) const {
  std::vector<const float*> rows;
  for (int member = leaf.first; member != kNone; member = members_[member].next)
    rows.push_back(members_[member].values);

  int best_minority = 0;
  for (int axis = 0; axis < width; ++axis) {
    const auto [lowest, highest] = std::ranges::minmax(rows, {}, [&](const float* row) { return row[axis]; });
    // Halving before adding keeps the midpoint finite even between the largest and the lowest
    // float.
    const float pivot = lowest[axis] / 2 + highest[axis] / 2;
    const auto above =
        static_cast<int>(std::ranges::count_if(rows, [&](const float* row) { return row[axis] > pivot; }));
    const int minority = std::min(above, leaf.count - above);
    if (minority <= best_minority) continue;
    best_minority = minority;
    leaf.axis = axis;
    leaf.pivot = pivot;
  }
  return best_minority > 0;
}

void ProfileSets::split(int leaf, int width) {
  // When no axis divides the members, as with equal rows, the leaf stays whole and grows past its
  // capacity.
  if (!choose_split(cells_[leaf], width)) return;
  cells_[leaf].low = size_of(cells_);
  // This may move the cells, so they are looked up by index again below.
  cells_.resize(cells_.size() + 2);
  for (int member = std::exchange(cells_[leaf].first, kNone); member != kNone;) {
    const auto [values, next] = members_[member];
    Cell& half = cells_[cells_[leaf].half_for(values)];
    raise_ceiling(half, Profile(values, width));
    link(half, member);
    member = next;
  }
}

}  // namespace korvex
