/*
 * Marks effects by walking back from the goals with a stack: each adder of an open fact is marked
 * once, and its unsettled preconditions are opened in turn. The marks last until the next
 * reduction replaces them.
 */
#include "numsearch/backward_relevance.h"

#include <vector>

#include "numfront/connectivity.h"
#include "support/containers.h"

namespace korvex {
namespace {

std::vector<bool> relevant;  // by effect

}  // namespace

void dis_back_space_reduction(std::span<const int> goals, std::span<const int> start) {
  std::vector<bool> settled(dis_gft_conn.size());
  for (const int fact : start) settled[fact] = true;
  for (const int fact : goals) settled[fact] = true;

  relevant.assign(dis_gef_conn.size(), false);
  // Goals are opened even if they hold at the start, so their adders are marked too.
  std::vector<int> open(goals.begin(), goals.end());
  while (!open.empty()) {
    const int fact = open.back();
    open.pop_back();
    for (const int ef : dis_gft_conn[fact].A) {
      if (relevant[ef]) continue;
      relevant[ef] = true;
      for (const int precondition : dis_gef_conn[ef].PC) {
        if (!settled[precondition]) open.push_back(precondition);
        settled[precondition] = true;
      }
    }
  }
}

bool is_backward_relevant(int ef) { return ef >= size_of(relevant) || relevant[ef]; }

}  // namespace korvex
