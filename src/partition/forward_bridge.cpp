/*
 * Runs a forward search in a child process and brings back its plan and the facts where it ends.
 * Both bridges share one exchange and differ in the search they pass and in whether CPU time is
 * limited.
 */
#include "partition/forward_bridge.h"

#include "plainsearch/forward_search.h"
#include "support/child_process.h"

namespace korvex {
namespace {

// `search` gives the state where its plan ends, or null.
bool search_forward_in_child(const State& start, const State& goal, const std::function<const State*()>& search,
                             std::optional<long> cpu_limit = {}) {
  ChildResult child = run_in_child(
      [&](Message& reply) {
        source_to_dest(ginitial_state, start);
        source_to_dest(ggoal_state, goal);
        const State* end_state = search();
        // Failure is told by writing nothing, since an empty plan is a valid result.
        if (!end_state) return;
        reply.put_list(gplan_ops);
        reply.put_list(end_state->F);
      },
      cpu_limit);

  gplan_ops.clear();
  if (!child.reply) return false;
  std::vector<int> plan = child.reply->get_list();
  std::vector<int> facts = child.reply->get_list();
  // Both lists are read before this test, so a broken reply leaves `esp_end_state` as it was.
  if (!child.reply->intact()) return false;
  gplan_ops = std::move(plan);
  esp_end_state.F = std::move(facts);
  return true;
}

}  // namespace

bool qet_bridge(const State& start, const State& goal, int patience) {
  return search_forward_in_child(start, goal, [&] {
    // Set in the child, so the caller's own limit stays as it is.
    max_qet_iter = patience;
    return do_best_first_search() ? &gbfs_state : nullptr;
  });
}

bool climbing_bridge(const State& start, const State& goal, long seconds) {
  const auto climb = [&] { return do_enforced_hill_climbing(start, goal) ? &gplan_states.back() : nullptr; };
  return search_forward_in_child(start, goal, climb, seconds);
}

}  // namespace korvex
