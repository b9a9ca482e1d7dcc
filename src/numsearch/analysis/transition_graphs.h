// Transition graphs, also called state groups: for one invariant group and one object, the facts
// that the object can be in and the operators that move it between them. They exist for the general
// class and the domain models, whose goal partitioning reads them, as the graph-distance heuristic
// does.
#pragma once

#include <span>
#include <vector>

namespace korvex {

struct TransitiveEdge {
  int from = 0;  // places in `nodes`, which may be equal
  int to = 0;
  std::vector<int> ops;         // in order of discovery, with repeats
  std::vector<int> common_pre;  // what the first effects of all of them need, besides the start node
};

struct TransitiveGraph {
  int object = -1;   // -1 for a group without an object
  int group_id = 0;  // its place in `invariantGroup`

  std::vector<int> nodes;                 // facts, ascending
  std::vector<TransitiveEdge> edge_list;  // ascending by `from`, then by `to`

  std::vector<int> depends_on;   // the other graphs that hold a precondition of a move, ascending
  std::vector<int> depended_by;  // the converse, ascending

  // The place of a fact in `nodes`, or -1.
  int node_of(int fact) const;

  std::span<const TransitiveEdge> edges_from(int node) const;
};

// A graph's number is its place here.
inline std::vector<TransitiveGraph> transitiveGraph;

// The first graph that has the fact among its nodes, or -1.
int state_group_of(int fact);

// Builds the graphs and completes the accompany groups. It reads the connectivity graph.
void build_transitive_graph();

}  // namespace korvex
