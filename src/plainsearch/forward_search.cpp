/*
 * Two searches share `result_to_dest` for successors and the heuristic of the relaxed plan for
 * values. Best-first search keeps an open queue over all applicable operators, while hill-climbing
 * lengthens one plan by repeated breadth-first searches over the helpful ones. Both store their
 * nodes in a `SearchSpace`, from which a plan is read backwards along the fathers. They leave
 * their results in global variables and rely on others that the evaluation sets, `gA`, `gH` and
 * `gin_plan_E`, so the order of evaluating and expanding matters.
 */
#include "plainsearch/forward_search.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <queue>

#include "frontend/connectivity.h"
#include "plainsearch/relaxed_plan.h"
#include "plainsearch/state_table.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

constexpr int kMaxPlanLength = 3000;
constexpr int kNone = -1;

// How a state was reached. A node has the number of its state in the search's table.
struct SearchNode {
  int op = kNone;
  int father = kNone;
  int depth = 0;
};

struct SearchSpace {
  StateTable states;
  std::vector<SearchNode> nodes;

  // States and nodes are appended together, which keeps their numbers equal.
  void add(const State& state, int op, int father) {
    states.add(state.F);
    nodes.push_back({op, father, father == kNone ? 0 : nodes[father].depth + 1});
  }

  void load(int node, State& state) const {
    const std::span<const int> facts = states.facts_of(node);
    state.F.assign(facts.begin(), facts.end());
  }
};

void append_step(int op) {
  if (size_of(gplan_ops) == kMaxPlanLength) fail("\nincrease MAX_PLAN_LENGTH! currently %d\n\n", kMaxPlanLength);
  gplan_ops.push_back(op);
}

class BestFirstSearch {
 public:
  bool run() {
    add_to_bfs_space(ginitial_state, kNone, kNone);
    int best = kUnreachable;
    int taken_without_progress = 0;
    while (!open_.empty()) {
      const int node = open_.top().second;
      open_.pop();
      if (++taken_without_progress > max_qet_iter) {
        std::printf("\n\nmax_qet_iter exceeded\n\n");
        return false;
      }
      if (values_[node] < best) {
        best = values_[node];
        taken_without_progress = 0;
      }
      // The value can only have dropped to 0 with the node just taken, so `node` is the goal
      // state.
      if (best == 0) {
        extract_plan(node);
        return true;
      }
      expand(node);
    }
    std::printf("\n\nbest first search space empty! problem proven unsolvable.\n\n");
    return false;
  }

 private:
  static constexpr int kDepthWeight = 2;
  using OpenNode = std::pair<int, int>;  // its key, then its number, so that older nodes win ties

  void add_to_bfs_space(const State& state, int op, int father) {
    // The lookup comes first to spare the evaluation of known states. Dead ends are not entered,
    // so nodes, states and `values_` stay in step.
    if (space_.states.find(state.F) != kNone) return;
    const int value = get_1P(state, ggoal_state);
    if (value == kUnreachable) return;
    space_.add(state, op, father);
    values_.push_back(value);
    // The smallest key is taken first. Depth 3 with value 4 gives 2 * 3 + 4 = 10 and goes before
    // depth 5 with value 1, which gives 11.
    open_.emplace(kDepthWeight * space_.nodes.back().depth + value, size_of(space_.nodes) - 1);
  }

  void expand(int node) {
    space_.load(node, state_);
    get_A(state_);
    // The evaluations made inside this loop do not touch `gA`, so it can be walked directly.
    for (const int op : gA) {
      result_to_dest(successor_, state_, op);
      add_to_bfs_space(successor_, op, node);
    }
  }

  void extract_plan(int last) const {
    space_.load(last, gbfs_state);
    gplan_ops.clear();
    // Node 0 is the start and has no operator.
    for (int node = last; node != 0; node = space_.nodes[node].father) append_step(space_.nodes[node].op);
    std::ranges::reverse(gplan_ops);
  }

  SearchSpace space_;
  std::vector<int> values_;  // by node
  std::priority_queue<OpenNode, std::vector<OpenNode>, std::greater<>> open_;
  State state_;
  State successor_;
};

// Each step is a breadth-first search over helpful operators for a state of lower value.
class HillClimbing {
 public:
  explicit HillClimbing(const State& goal) : lcurrent_goals_(goal) {}

  bool run(const State& start) {
    gplan_ops.clear();
    gplan_states = {start};
    plan_states_.add(start.F);
    // Also leaves the helpful operators of the start in `gH`, which the first search step expands.
    value_ = get_1P_and_H(start, lcurrent_goals_, kNone);
    if (value_ == kUnreachable) return false;
    if (value_ > 0) std::printf("\n\nCueing down from goal distance: %4d into depth ", value_);
    while (value_ > 0) {
      if (!search_for_better_state() && !(lmissing_granny_ && retry_from_previous_state())) return false;
      std::printf("\n%32s%4d%12s", "", value_, "");
    }
    return true;
  }

 private:
  // Expects `gH` to belong to the last state of the plan.
  bool search_for_better_state() {
    space_.states.truncate(0);
    space_.nodes.clear();
    new_goals_.clear();
    add_to_ehc_space(gplan_states.back(), kNone, kNone, kNone);
    // Read now because the evaluations below overwrite `gH`. A helpful operator that leads to a
    // known state gets no node and is never counted down, so zero means that every one of them was
    // pruned.
    int unpruned_first_steps = size_of(gH);
    lmissing_granny_ = false;
    expand(0, gplan_states.back());

    State state;
    // New nodes are appended while the loop runs, which makes it breadth-first; the size must be
    // read anew each time.
    for (int node = 1; node < size_of(space_.nodes); ++node) {
      report_depth(node);
      space_.load(node, state);
      const int value = get_1P_and_H(state, lcurrent_goals_, new_goals_[node]);
      if (value == kUnreachable) continue;
      // When the node has a new goal, `get_1P_and_H` has extracted the relaxed plan for the full
      // goals last, so that is the plan examined. Without a new goal the argument is -1, which is
      // in no delete list.
      if (relaxed_plan_deletes(new_goals_[node])) {
        if (space_.nodes[node].father == 0 && --unpruned_first_steps == 0) lmissing_granny_ = true;
      } else if (value >= value_) {
        // Uses the `gH` of the evaluation just above, so nothing may be evaluated in between.
        expand(node, state);
      } else {
        extract_plan_fragment(node);
        // The state just evaluated is now the last of the plan, so `gH` already fits the next
        // call.
        value_ = value;
        return true;
      }
    }
    return false;
  }

  // Every helpful step reached a goal too early, so the step before is to blame.
  bool retry_from_previous_state() {
    if (gplan_ops.empty()) return false;
    const int undone = gplan_ops.back();
    cut_plan(size_of(gplan_ops) - 1);
    // Called for `gH` alone. `value_` is left as it was, so the new search still has to get below
    // it.
    get_1P_and_H(gplan_states.back(), ggoal_state, kNone);
    // Keeps the search from starting with the step that was just taken back.
    std::erase(gH, undone);
    std::printf(" - ");
    return search_for_better_state();
  }

  void add_to_ehc_space(const State& state, int op, int father, int new_goal) {
    if (space_.states.find(state.F) != kNone) return;
    space_.add(state, op, father);
    new_goals_.push_back(new_goal);
  }

  void expand(int node, const State& state) {
    for (const int op : gH) {
      const int new_goal = result_to_dest(successor_, state, op);
      add_to_ehc_space(successor_, op, node, new_goal);
    }
  }

  void report_depth(int node) const {
    const int depth = space_.nodes[node].depth;
    if (depth == space_.nodes[node - 1].depth) return;
    gmax_search_depth = std::max(gmax_search_depth, depth);
    std::printf("[%d]", depth);
  }

  static bool relaxed_plan_deletes(int fact) {
    return std::ranges::any_of(gin_plan_E, [&](int ef) { return contains(gef_conn[ef].dels_end, fact); });
  }

  // Keeps one state more than operators, since entry 0 is the start.
  void cut_plan(int length) {
    gplan_ops.resize(length);
    gplan_states.resize(length + 1);
    plan_states_.truncate(length + 1);
  }

  // A path that passes through a state of the plan continues the plan from there.
  void extract_plan_fragment(int last) {
    std::vector<int> fragment;
    int step = kNone;
    // Ends at node 0 at the latest, because that is the last state of the plan. If the plan has
    // five steps and the path meets the state after step 2, steps 3 to 5 are cut and the rest of
    // the path follows step 2.
    for (int node = last; (step = plan_states_.find(space_.states.facts_of(node))) == kNone;
         node = space_.nodes[node].father) {
      fragment.push_back(node);
    }
    cut_plan(step);
    std::ranges::reverse(fragment);
    for (const int node : fragment) {
      append_step(space_.nodes[node].op);
      space_.load(node, gplan_states.emplace_back());
      plan_states_.add(gplan_states.back().F);
    }
  }

  const State lcurrent_goals_;
  int value_ = 0;               // the lowest so far
  StateTable plan_states_;      // numbered by step
  SearchSpace space_;           // of the present step
  std::vector<int> new_goals_;  // by node: the goal that its operator has just reached
  bool lmissing_granny_ = false;
  State successor_;
};

}  // namespace

int result_to_dest(State& dest, const State& source, int op) {
  enum class Truth : std::uint8_t { False, True, Deleted };
  // Stays all `False` between calls, so a call costs only as much as the facts it handles. It is
  // sized at the first call, when the task must be known.
  static std::vector<Truth> truth(gft_conn.size());
  // Operator numbers serve as effect numbers here, so the two must agree.
  const EfConn& effect = gef_conn[op];
  const auto holds = [](int fact) { return truth[fact] == Truth::True; };

  for (const int fact : source.F) truth[fact] = Truth::True;
  const bool fires = std::ranges::all_of(effect.pcs_start, holds);
  if (fires) {
    // Marked even if the fact was not true, so that the add below is refused. From {1, 2},
    // deleting 2 and 5 and adding 2, 3 and 5 gives {1, 3}.
    for (const int fact : effect.dels_end) truth[fact] = Truth::Deleted;
  }
  dest.F.clear();
  std::ranges::copy_if(source.F, std::back_inserter(dest.F), holds);

  int new_goal = kNone;
  for (const int fact : effect.adds_end) {
    if (!fires || truth[fact] != Truth::False) continue;
    dest.F.push_back(fact);
    if (gft_conn[fact].is_goal) new_goal = fact;
  }
  // Undoes every mark set above. Deleted facts need their own loop, as they may be absent from the
  // source.
  for (const int fact : source.F) truth[fact] = Truth::False;
  for (const int fact : effect.dels_end) truth[fact] = Truth::False;
  return new_goal;
}

bool do_enforced_hill_climbing(const State& start, const State& goal) { return HillClimbing(goal).run(start); }

bool do_best_first_search() { return BestFirstSearch().run(); }

}  // namespace korvex
