/*
 * Searches by enforced hill-climbing: from the current state, a breadth-first step looks for a
 * state with a strictly lower heuristic value, moves there and starts again until the value is 0.
 * A step tries helpful operators first and falls back to all applicable ones when those run out;
 * under `SymmLagrangian` it uses all from the start. Each improvement appends its path to
 * `dis_gplan_ops` through `LoopFreePlan`. The helpful operators pass through the global `dis_gH`,
 * so it has to belong to `current_` whenever a helpful step starts.
 */
#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

#include "numfront/connectivity.h"
#include "numsearch/derived_facts.h"
#include "numsearch/flat_lists.h"
#include "numsearch/graph_distance.h"
#include "numsearch/heuristic.h"
#include "numsearch/hooks.h"
#include "numsearch/search.h"
#include "numsearch/settings.h"
#include "numsearch/space/energy_filter.h"
#include "numsearch/space/search_tree.h"
#include "numsearch/space/visited_states.h"
#include "numsearch/successor.h"
#include "support/brel.h"
#include "support/containers.h"

namespace korvex {
namespace {

enum class Moves { Helpful, All };
// `Exhausted` still allows a second try with all moves, while `OverBudget` ends the whole climb.
enum class StepEnd { Improved, Exhausted, OverBudget };

bool uses_graph_distance() { return Brel.planning_technique == PlanningTechnique::GraphDistance; }

// Leaves the helpful operators in `dis_gH` when those are the moves.
int evaluate(const dis_State& state, Moves moves) {
  if (moves == Moves::Helpful) return uses_graph_distance() ? CG_get_1P_and_H(state) : dis_get_1P_and_H(state);
  return uses_graph_distance() ? CG_get_1P_and_A(state) : dis_get_1P(state);
}

bool adds_no_fact(int op) { return dis_gop_conn[op].E.empty() || dis_gef_conn[dis_gop_conn[op].E.front()].A.empty(); }

// Grows `dis_gplan_ops`, and keeps it from passing through a state twice.
class LoopFreePlan {
 public:
  // The start state is step 0, so `keys_` holds one entry more than the plan has operators.
  explicit LoopFreePlan(const dis_State& start) {
    dis_gplan_ops.clear();
    visit(exact_key(start));
  }

  // Appends the path to a node of a tree whose root is the plan's end state.
  void dis_extract_plan_fragment(SearchTree& tree, int node) {
    fragment_.clear();
    // Walks from the new state back towards the root. If a state on the way is already in the
    // plan, the steps after it form a loop and are dropped. For example, when the second of three
    // new states equals the one after step 2 of a five-step plan, the plan shrinks to 2 operators
    // and gains 1.
    for (; node != SearchTree::kRoot; node = tree.father_of(node)) {
      tree.load_state(node, state_);
      const Key key = exact_key(state_);
      if (const auto known = steps_.find(key); known != steps_.end()) {
        cut_back_to(known->second);
        break;
      }
      fragment_.emplace_back(tree.op_of(node), key);
    }

    check_plan_length(size_of(dis_gplan_ops) + size_of(fragment_));
    // The fragment was gathered backwards, so taking it from the end restores the order of
    // execution.
    for (; !fragment_.empty(); fragment_.pop_back()) {
      dis_gplan_ops.push_back(fragment_.back().first);
      visit(fragment_.back().second);
    }
  }

 private:
  void visit(Key key) {
    steps_[key] = size_of(keys_);
    keys_.push_back(key);
  }

  void cut_back_to(int step) {
    for (; size_of(keys_) > step + 1; keys_.pop_back()) steps_.erase(keys_.back());
    dis_gplan_ops.resize(step);
  }

  std::vector<Key> keys_;  // of the state after each number of steps
  std::unordered_map<Key, int> steps_;
  std::vector<std::pair<int, Key>> fragment_;  // operators and the states they lead to, last first
  dis_State state_;
};

class HillClimbing {
 public:
  explicit HillClimbing(int max_evaluations) : evaluations_left_(max_evaluations) {}

  bool run() {
    const Moves first_moves = SymmLagrangian ? Moves::All : Moves::Helpful;
    h_ = SymmLagrangian ? dis_get_1P(current_) : evaluate(current_, Moves::Helpful);
    if (h_ == kDeadEnd) return false;
    while (h_ != 0) {
      const StepEnd end = dis_search_for_better_state(first_moves);
      if (end == StepEnd::Improved) continue;
      if (end == StepEnd::OverBudget || first_moves == Moves::All) return false;
      if (dis_search_for_better_state(Moves::All) != StepEnd::Improved) return false;
      // Only the refilled `dis_gH` is wanted here, because the step with all moves did not leave
      // the helpful operators of the new state. After a helpful step they are already there, from
      // the evaluation of the successor that became `current_`.
      dis_get_1P_and_H(current_);
    }
    dis_dorsk_sol = std::move(current_);
    return true;
  }

 private:
  // Breadth-first search, with the tree's nodes as its queue. A successor is made only when its turn
  // to be evaluated has come, so those behind the better state cost nothing.
  StepEnd dis_search_for_better_state(Moves moves) {
    start_step(moves);
    // `num_nodes_` grows while the loop runs, which makes the tree a queue.
    for (int node = SearchTree::kRoot; node < num_nodes_; ++node) {
      tree_.load_state(node, expanded_);
      load_moves(node, moves);
      for (const int op : ops_) {
        if (!dis_result_to_dest(successor_, expanded_, op, tree_.op_of(node)) || !dis_add_to_ehc_space()) continue;
        if (const std::optional<StepEnd> end = visit_successor(node, op, moves)) return *end;
      }
    }
    return StepEnd::Exhausted;
  }

  void start_step(Moves moves) {
    tree_.plant(current_);
    num_nodes_ = 1;
    num_evaluated_ = 0;
    visited_.clear();
    visited_.covers(current_);
    visited_.record_last();
    helpful_.clear();
    // The root's list comes first and each added node appends its own, so that list numbers match
    // node numbers.
    if (moves == Moves::Helpful) helpful_.push_back(dis_gH);
  }

  // Copies the operators into `ops_`, since evaluating successors may overwrite `dis_gA` or make
  // `helpful_` move its storage.
  void load_moves(int node, Moves moves) {
    if (moves == Moves::All) {
      dis_collect_A_info(expanded_);
      ops_ = dis_gA;
    } else {
      ops_.assign(helpful_[node].begin(), helpful_[node].end());
    }
    if (Brel.timed_initial_literals && node != SearchTree::kRoot) std::erase_if(ops_, adds_no_fact);
  }

  // A state is recorded only after passing both tests. `record_last` refers to the state last
  // given to `covers`, so no other lookup may come between them.
  bool dis_add_to_ehc_space() {
    float power = 0;
    if (visited_.covers(successor_) || !passes_energy_filter(successor_, power)) return false;
    visited_.record_last();
    return true;
  }

  // Says how the step ends, if it does so here.
  std::optional<StepEnd> visit_successor(int father, int op, Moves moves) {
    dis_gmax_search_depth = std::max(dis_gmax_search_depth, tree_.depth_of(father) + 1);
    // With a budget of 100, the 101st successor ends the climb unevaluated. The evaluation of the
    // start state is not counted.
    if (evaluations_left_-- == 0) return StepEnd::OverBudget;
    const int h = evaluate(successor_, moves);
    if (h < h_) {
      plan_.dis_extract_plan_fragment(tree_, tree_.add(father, op));
      std::swap(current_, successor_);
      h_ = h;
      return StepEnd::Improved;
    }
    // This limit applies to one step, and is tested after the improvement, so a better state found
    // at the limit still counts.
    if (++num_evaluated_ > max_hc_iter) return StepEnd::OverBudget;
    // Dead ends are not expanded. With `esploop` no successor is queued, so the step looks no
    // further than the root's successors.
    if (h != kDeadEnd && !esploop) {
      num_nodes_ = tree_.add(father, op) + 1;
      if (moves == Moves::Helpful) helpful_.push_back(dis_gH);
    }
    return std::nullopt;
  }

  dis_State current_ = dis_ginitial_state;
  int h_ = 0;
  int evaluations_left_;
  // Initialized from `current_`, which therefore has to be declared before it.
  LoopFreePlan plan_{current_};

  // The step under way.
  SearchTree tree_;
  int num_nodes_ = 0;
  int num_evaluated_ = 0;
  VisitedStates visited_{VisitedStates::Pruning::Enough};
  FlatLists<int> helpful_;  // by node
  dis_State expanded_;
  std::vector<int> ops_;
  dis_State successor_;
};

}  // namespace

// The closure has to precede the construction of `HillClimbing`, which copies the initial state.
// After a failure, `dis_gplan_ops` keeps the steps found so far.
bool dis_do_enforced_hill_climbing(int max_evaluations) {
  if (Brel.derived_predicates) DP_fixpoint_state(dis_ginitial_state);
  return HillClimbing(max_evaluations).run();
}

}  // namespace korvex
