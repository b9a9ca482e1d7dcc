#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <queue>
#include <span>
#include <unordered_set>
#include <vector>

#include "numfront/metric.h"
#include "numsearch/backward_relevance.h"
#include "numsearch/derived_facts.h"
#include "numsearch/heuristic.h"
#include "numsearch/relaxation/relaxed_times.h"
#include "numsearch/search.h"
#include "numsearch/search_tables.h"
#include "numsearch/settings.h"
#include "numsearch/space/energy_filter.h"
#include "numsearch/space/search_tree.h"
#include "numsearch/space/visited_states.h"
#include "numsearch/successor.h"
#include "support/brel.h"
#include "support/options.h"

namespace korvex {
namespace {

// Turns a makespan into a whole number without losing its first two decimals.
constexpr float kMakespanScale = 100;

struct OpenNode {
  double key = 0;  // holds an int or a float exactly
  int node = 0;
  bool is_goal = false;

  // The greatest is taken first: the lowest key, and among equals the newest.
  bool operator<(const OpenNode& other) const { return key != other.key ? key > other.key : node < other.node; }
};

bool optimising() { return dis_gcmd_line.optimize && dis_goptimization_established; }

// What the metric has grown by on a path of `g` steps.
float cost_so_far(const dis_State& state, int g) {
  const auto growth_of = [&](const std::vector<LinearTerm>& terms) {
    float sum = 0;
    for (const LinearTerm& term : terms) {
      sum += term.c * (term.fl == kTotalTimeFluent ? static_cast<float>(g)
                                                   : state.f_V[term.fl] - dis_ginitial_state.f_V[term.fl]);
    }
    return sum;
  };
  return growth_of(dis_glnf_metric.positive) - growth_of(dis_glnf_metric.negative);
}

// Reads what the state's evaluation has left in `makespan` and `dis_gcost`.
double order_key(const dis_State& state, int g, int h, float power) {
  const auto distance = static_cast<float>(h);
  if (minds_energy()) return power * g_weight + distance;
  if (makespan_mode || counts_drives() || Brel.timed_initial_literals) return makespan * g_weight + distance;
  if (optimising()) {
    return cost_so_far(state, g) * static_cast<float>(dis_gcmd_line.w_g) +
           (dis_gtt * distance + dis_gcost) * static_cast<float>(dis_gcmd_line.w_h);
  }
  if (Brel.domain_class == DomainClass::PipelinesWholeGoal) {
    return h == 0 ? 0 : std::trunc(kMakespanScale * makespan + kMakespanScale * distance);
  }
  return g * dis_gcmd_line.w_g + h * dis_gcmd_line.w_h;
}

// The same for the same facts, in any order.
std::uint64_t facts_key(std::span<const int> facts) {
  std::uint64_t key = 0;
  for (const int fact : facts) {
    std::uint64_t mixed = static_cast<std::uint64_t>(fact) + 0x9e3779b97f4a7c15;
    mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9;
    mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111eb;
    key += mixed ^ (mixed >> 31);
  }
  return key;
}

class BestFirstSearch {
 public:
  // With a `stall_limit`, the search also stops once that many evaluations in a row have found no
  // state whose facts it has not seen before.
  BestFirstSearch(VisitedStates::Pruning pruning, int max_evaluations, int stall_limit = 0)
      : visited_(pruning), limit_(max_evaluations), stall_limit_(stall_limit) {}

  bool run() {
    tree_.plant(dis_ginitial_state);
    dis_add_to_bfs_space(dis_ginitial_state, kNoOperator, SearchTree::kRoot);
    while (!open_.empty() && counter_ <= limit_ && !stalled()) {
      const OpenNode best = open_.top();
      open_.pop();
      if (best.is_goal) {
        tree_.load_state(best.node, dis_dorsk_sol);
        tree_.load_path(best.node, dis_gplan_ops);
        return true;
      }
      expand(best.node);
    }
    exhausted_ = open_.empty();
    return false;
  }

  // Whether the last run failed because no state was left, rather than for its limit.
  bool exhausted() const { return exhausted_; }
  bool stalled() const { return stall_limit_ > 0 && counter_ - last_new_facts_ > stall_limit_; }
  int evaluations() const { return counter_; }

 private:
  // The operators are collected here rather than at evaluation, since most nodes never get this far.
  void expand(int node) {
    tree_.load_state(node, expanded_);
    if (records_path_) tree_.load_path(node, dis_ops);
    dis_collect_A_info(expanded_);
    for (const int op : dis_gA) {
      if (!dis_result_to_dest(successor_, expanded_, op, tree_.op_of(node))) continue;
      if (records_path_) dis_ops.push_back(op);
      dis_add_to_bfs_space(successor_, op, node);
      if (records_path_) dis_ops.pop_back();
    }
  }

  // A dead end is not recorded, because another path to it may meet the deadlines.
  void dis_add_to_bfs_space(const dis_State& state, int op, int father) {
    float power = 0;
    if (visited_.covers(state) || !passes_energy_filter(state, power)) return;
    const int h = dis_get_1P(state);
    ++counter_;
    if (stall_limit_ > 0 && seen_facts_.insert(facts_key(state.F)).second) last_new_facts_ = counter_;
    if (h == kDeadEnd) return;
    visited_.record_last();
    const int node = op == kNoOperator ? SearchTree::kRoot : tree_.add(father, op);
    open_.push({order_key(state, tree_.depth_of(node), h, power), node, h == 0});
  }

  const bool records_path_ = in_temporal_mode() || counts_drives();
  SearchTree tree_;
  VisitedStates visited_;
  std::priority_queue<OpenNode> open_;
  const int limit_;
  const int stall_limit_;
  int counter_ = 0;  // evaluations
  int last_new_facts_ = 0;
  std::unordered_set<std::uint64_t> seen_facts_;  // by `facts_key`, where a stall limit is set
  bool exhausted_ = false;
  dis_State expanded_;
  dis_State successor_;
};

// Most tasks are searched fastest with enough as good as more. Where that leaves no state to look
// at, or stops at its limit where `count_surpluses_past_limit` says so, a surplus kept for a later
// fall may be what the plan needs, so the search is run again with surpluses counted, within the
// same limit. Counted surpluses may grow without end where nothing is to be found, as when a
// strategy asks for a goal out of reach: there the facts stay those seen before, so the counted
// search also stops once it has gone for a multiple of the first search's evaluations without a
// state of new facts. A search that gets further, such as one that charges more to drive further,
// keeps finding them.
bool search_with_enough_first() {
  constexpr int kStallStates = 1000;
  constexpr int kStallGrowth = 20;
  BestFirstSearch first(VisitedStates::Pruning::Enough, max_bfs_iter);
  if (first.run()) return true;
  // A limit of none asks for no search.
  if (max_bfs_iter <= 0 || !(first.exhausted() || count_surpluses_past_limit) ||
      !search_tables().counts_surpluses_apart()) {
    return false;
  }
  dis_ops.clear();
  const int stall_limit = kStallStates + kStallGrowth * std::min(first.evaluations(), max_bfs_iter);
  BestFirstSearch counted(VisitedStates::Pruning::Dominated, max_bfs_iter, stall_limit);
  if (counted.run()) return true;
  if (traces_at(1) && counted.stalled()) {
    std::printf("\nThe search that counts surpluses stops after %d evaluations without a state of new facts.\n",
                stall_limit);
  } else if (traces_at(1) && !counted.exhausted()) {
    std::printf("\nThe search that counts surpluses stops at its limit of %d evaluations.\n", max_bfs_iter);
  }
  return false;
}

}  // namespace

bool dis_do_best_first_search() {
  if (Brel.derived_predicates) DP_fixpoint_state(dis_ginitial_state);
  if (dis_red_space) dis_back_space_reduction(dis_gflogic_goal, dis_ginitial_state.F);
  const bool solved =
      optimising() ? BestFirstSearch(VisitedStates::Pruning::Equal, max_bfs_iter).run() : search_with_enough_first();
  dis_ops.clear();
  return solved;
}

}  // namespace korvex
