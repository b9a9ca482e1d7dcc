// The states that a search has reached, each as a father and an operator. Most nodes are never
// expanded, so a node's state is made again from its father's when it is asked for, and only then
// stored. Once the store is large, only every few generations' states go into it.
#pragma once

#include <cstddef>
#include <memory_resource>
#include <vector>

#include "numfront/state.h"

namespace korvex {

class SearchTree {
 public:
  static constexpr int kRoot = 0;

  // Forgets all nodes and starts anew.
  void plant(const dis_State& root);

  // Nodes are numbered in the order in which they are added. `op` has to apply to the father's state.
  int add(int father, int op);

  int father_of(int node) const { return nodes_[node].father; }
  int op_of(int node) const { return nodes_[node].op; }  // `kNoOperator` at the root
  int depth_of(int node) const { return nodes_[node].depth; }

  void load_state(int node, dis_State& state);

  // The operators from the root to the node. Ends the run when they are too many for a plan.
  void load_path(int node, std::vector<int>& ops) const;

 private:
  struct Node {
    int father = kRoot;
    int op = 0;
    int depth = 0;
    int num_facts = 0;
    const int* facts = nullptr;  // null unless stored; the fluents' values and flags follow them
  };

  void store(Node& node, const dis_State& state);
  void fetch(const Node& node, dis_State& state) const;

  std::vector<Node> nodes_;
  std::size_t num_fluents_ = 0;
  std::pmr::monotonic_buffer_resource store_;
  std::size_t stored_bytes_ = 0;
  std::vector<int> replayed_;
  dis_State scratch_;
};

// Ends the run when a plan of this length is not allowed.
void check_plan_length(int length);

}  // namespace korvex
