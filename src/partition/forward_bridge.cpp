#include "partition/forward_bridge.h"

#include "plainsearch/forward_search.h"
#include "support/child_process.h"

namespace korvex {

bool qet_bridge(const State& start, const State& goal, int patience) {
  ChildResult child = run_in_child([&](Message& reply) {
    source_to_dest(ginitial_state, start);
    source_to_dest(ggoal_state, goal);
    max_qet_iter = patience;
    if (!do_best_first_search()) return;
    reply.put_list(gplan_ops);
    reply.put_list(gbfs_state.F);
  });

  gplan_ops.clear();
  if (!child.reply) return false;
  std::vector<int> plan = child.reply->get_list();
  std::vector<int> facts = child.reply->get_list();
  if (!child.reply->intact()) return false;
  gplan_ops = std::move(plan);
  esp_end_state.F = std::move(facts);
  return true;
}

}  // namespace korvex
