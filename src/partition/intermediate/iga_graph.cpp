/*
 * Turns the rows of necessary facts into neighbour lists and counts for every fact, then lists the
 * facts that matter to the goals.
 */
#include "partition/intermediate/iga_graph.h"

#include "frontend/connectivity.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

constexpr int kMaxDegree = 3000;

}  // namespace

IgaGraph build_iga_graph(const Subspace& space, const std::vector<int>& goals) {
  IgaGraph graph;
  graph.nodes.resize(gft_conn.size());
  graph.necessary = find_necessary_facts(space);
  for (int fact = 0; fact < size_of(gft_conn); ++fact) {
    for_each_bit(graph.necessary[fact], [&](int needed) {
      graph[fact].in.push_back(needed);
      // The limits differ by one: a fact may be necessary for at most 2999 others, but may itself
      // need 3000.
      if (++graph[needed].num_out >= kMaxDegree || size_of(graph[fact].in) > kMaxDegree) fail("INOUTD too small");
    });
  }

  const auto list_facts = [&](const std::vector<int>& facts) {
    for (const int fact : facts) {
      if (!graph[fact].listed) graph.facts.push_back(fact);
      graph[fact].listed = true;
    }
  };
  list_facts(goals);
  // One step back is enough, because `in` holds indirect needs as well. The `listed` flag keeps
  // facts shared by several goals from appearing twice.
  for (const int goal : goals) list_facts(graph[goal].in);
  return graph;
}

}  // namespace korvex
