/*
 * Keeps states as chains of operators and rebuilds one by walking up to the nearest stored
 * ancestor, then replaying the operators down from it. The root is stored when the tree is
 * planted, so that walk always ends. Stored states stay in one arena until the next `plant`.
 */
#include "numsearch/space/search_tree.h"

#include <algorithm>
#include <cstdint>
#include <ranges>
#include <utility>

#include "numsearch/search.h"
#include "numsearch/successor.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

// Up to this size every state that is asked for is stored. Each further multiple of it doubles the
// number of generations between stored states.
constexpr std::size_t kStoreStepBytes = std::size_t{128} << 20;
constexpr std::size_t kMaxDoublings = 10;

}  // namespace

void check_plan_length(int length) {
  if (length > kMaxPlanLength) fail("\nincrease dis_MAX_PLAN_LENGTH! currently %d\n\n", kMaxPlanLength);
}

void SearchTree::plant(const dis_State& root) {
  store_.release();
  stored_bytes_ = 0;
  num_fluents_ = root.f_V.size();
  nodes_.assign(1, {.op = kNoOperator});
  store(nodes_[kRoot], root);
}

int SearchTree::add(int father, int op) {
  nodes_.push_back({.father = father, .op = op, .depth = depth_of(father) + 1});
  return size_of(nodes_) - 1;
}

void SearchTree::store(Node& node, const dis_State& state) {
  const std::size_t bytes = state.F.size() * sizeof(int) + num_fluents_ * (sizeof(float) + sizeof(std::uint8_t));
  // One block holds facts, values and flags in turn, with the byte-sized flags last so that the
  // values stay aligned. Even an empty state gets a block, because null facts mark a node as not
  // stored.
  auto* const facts = static_cast<int*>(store_.allocate(std::max(bytes, sizeof(int)), alignof(int)));
  auto* const values = reinterpret_cast<float*>(std::ranges::copy(state.F, facts).out);
  std::ranges::copy(state.f_D, reinterpret_cast<std::uint8_t*>(std::ranges::copy(state.f_V, values).out));
  node.facts = facts;
  node.num_facts = size_of(state.F);
  stored_bytes_ += bytes;
}

void SearchTree::fetch(const Node& node, dis_State& state) const {
  const auto* const values = reinterpret_cast<const float*>(node.facts + node.num_facts);
  const auto* const flags = reinterpret_cast<const std::uint8_t*>(values + num_fluents_);
  state.F.assign(node.facts, node.facts + node.num_facts);
  state.f_V.assign(values, values + num_fluents_);
  state.f_D.assign(flags, flags + num_fluents_);
}

void SearchTree::load_state(int node, dis_State& state) {
  replayed_.clear();
  for (; nodes_[node].facts == nullptr; node = father_of(node)) replayed_.push_back(node);
  fetch(nodes_[node], state);

  // Below 128 MiB the spacing is 1. With 300 MiB stored it is 1 << 2, so only nodes at depths
  // divisible by 4 are stored; it never exceeds 1024.
  const int spacing = 1 << std::min(stored_bytes_ / kStoreStepBytes, kMaxDoublings);
  for (const int next : std::views::reverse(replayed_)) {
    // The replay relies on `add` having been given only operators that apply.
    dis_result_to_dest(scratch_, state, op_of(next), op_of(father_of(next)));
    std::swap(state, scratch_);
    if (depth_of(next) % spacing == 0) store(nodes_[next], state);
  }
}

void SearchTree::load_path(int node, std::vector<int>& ops) const {
  check_plan_length(depth_of(node));
  ops.resize(depth_of(node));
  // Filled from the back: a node at depth 3 gives entry 2, and the root gives none.
  for (; node != kRoot; node = father_of(node)) ops[depth_of(node) - 1] = op_of(node);
}

}  // namespace korvex
