// The graph of necessary facts, on which the intermediate-action analysis and the dependency repair
// keep their notes. Both read the flattened view of the effect lists.
#pragma once

#include <vector>

#include "partition/intermediate/subspace.h"

namespace korvex {

// How a fact came by its fixed achiever. Plan extraction prefers the lower codes.
enum class NailCode {
  Unset = -10,
  FromStart = 0,     // it has no immediate necessary facts
  SharedAction = 3,  // another fact has the same achiever
  FollowerRule = 5,
  AfterOthers = 10,  // it has immediate necessary facts
};

struct IgaNode {
  std::vector<int> in;  // its necessary facts, ascending
  int num_out = 0;      // how many facts it is necessary for
  bool listed = false;  // it is among `IgaGraph::facts`

  std::vector<int> imf;  // its immediate necessary facts: those that no other one needs
  std::vector<int> fof;  // its followers: the listed facts that have it in their `imf`
  std::vector<int> ima;  // the candidates to achieve it
  bool nailed = false;   // the only candidate is its fixed achiever
  NailCode nail_code = NailCode::Unset;

  int fixed_action() const { return ima.front(); }
};

struct IgaGraph {
  std::vector<IgaNode> nodes;  // by fact
  std::vector<int> facts;      // the goals and their necessary facts
  BitMatrix necessary;         // the `in` lists as rows

  IgaNode& operator[](int fact) { return nodes[fact]; }
  const IgaNode& operator[](int fact) const { return nodes[fact]; }
  bool needs(int fact, int other) const { return test_bit(necessary[fact], other); }
};

// A graph without notes. Ends the run when a fact has too many neighbours.
IgaGraph build_iga_graph(const Subspace& space, const std::vector<int>& goals);

}  // namespace korvex
