/*
 * Builds a sequence of fixed achievers and then makes it executable. `DependencyWalk` picks one
 * final fact after another, widens it to the facts that must come along, and writes their actions
 * to `esp_solution` without checking that they apply. `Replay` runs that sequence on a simulated
 * state and fills the gaps. The walk reads the nailed achievers and follower links, so
 * `choose_achievers` must have run on the graph before.
 */
#include "partition/intermediate/dependency_repair.h"

#include <algorithm>
#include <limits>

#include "localsearch/mutex/mutex.h"
#include "partition/forward_bridge.h"
#include "partition/intermediate/simulated_state.h"
#include "plainsearch/forward_search.h"
#include "plainsearch/relaxed_plan.h"
#include "plans/joined_plan.h"
#include "support/fatal.h"
#include "support/number_set.h"

namespace korvex {
namespace {

constexpr int kMaxFinalFacts = 19;
constexpr int kChainLength = 3;
constexpr int kGapSearchPatience = 500;

// After a swap the new early fact is compared with the rest of the list. With 9 needing 5 and 3,
// and 5 needing 3, {9, 5, 3} becomes {5, 9, 3}, then {3, 9, 5}, and at the next position {3, 5,
// 9}.
void put_necessary_facts_first(const IgaGraph& graph, std::vector<int>& facts) {
  for (auto early = facts.begin(); early != facts.end(); ++early) {
    for (auto late = early + 1; late != facts.end(); ++late) {
      if (graph.needs(*early, *late)) std::iter_swap(early, late);
    }
  }
}

// Keeps the items with the lowest key.
template <class Key>
void keep_lowest(std::vector<int>& items, const Key& key) {
  // Ties keep their order, so calls in a row act as one comparison by several keys. Keys 4, 2, 2
  // leave the second and third item.
  std::vector<int> lowest;
  int lowest_key = std::numeric_limits<int>::max();
  for (const int item : items) {
    const int item_key = key(item);
    if (item_key < lowest_key) lowest.clear();
    lowest_key = std::min(lowest_key, item_key);
    if (item_key == lowest_key) lowest.push_back(item);
  }
  items = std::move(lowest);
}

// The facts to achieve along with a final one.
struct WidenedFacts {
  std::vector<int> facts;
  NumberSet members;
  int num_added = 0;  // beyond the fact's own necessary ones

  // The result says whether the fact is new, which lets callers add it to `num_added` as 0 or 1.
  bool add(int fact) {
    if (!members.insert(fact)) return false;
    facts.push_back(fact);
    return true;
  }
};

// Serves the final facts, which no other fact needs, one at a time.
class DependencyWalk {
 public:
  explicit DependencyWalk(const IgaGraph& graph) : graph_(graph) {}

  void run() {
    std::vector<int> open;
    std::ranges::copy_if(graph_.facts, std::back_inserter(open), [&](int fact) { return graph_[fact].num_out == 0; });
    if (size_of(open) > kMaxFinalFacts) fail("ng too small\n");
    esp_solution.clear();
    while (!open.empty()) {
      // `serve` marks at least its target as handled, so `open` shrinks in each round.
      serve(most_settled(open));
      std::erase_if(open, [&](int fact) { return handled_.contains(fact); });
    }
  }

 private:
  int most_settled(std::vector<int> facts) const {
    const auto is_undecided = [&](int fact) { return !graph_[fact].nailed; };
    // Fewest undecided necessary facts count first, then fewest extra facts, then fewest necessary
    // facts. What is still tied goes by the order of `graph_.facts`.
    keep_lowest(facts,
                [&](int fact) { return static_cast<int>(std::ranges::count_if(graph_[fact].in, is_undecided)); });
    keep_lowest(facts, [&](int fact) { return n_more_analysis(fact).num_added; });
    keep_lowest(facts, [&](int fact) { return size_of(graph_[fact].in); });
    return facts.front();
  }

  // The open facts on the way to `target`, widened until no side effect of their achievers is in
  // the way of another of them.
  WidenedFacts n_more_analysis(int target) const {
    WidenedFacts widened;
    for (const int fact : graph_.facts) {
      if ((fact == target || graph_.needs(target, fact)) && !handled_.contains(fact)) widened.add(fact);
    }
    // A round with any result holds at least one side effect that was not yet a member, so the set
    // grows each time and the loop must end.
    for (std::vector<int> more = facts_to_clear(widened); !more.empty(); more = facts_to_clear(widened)) {
      for (const int fact : more) {
        widened.num_added += widened.add(fact);
        for (const int needed : graph_[fact].in) widened.num_added += widened.add(needed);
      }
    }
    return widened;
  }

  // Side effects that exclude a member, each with its followers up to the first that does not.
  std::vector<int> facts_to_clear(const WidenedFacts& widened) const {
    std::vector<int> more;
    NumberSet actions;
    for (const int fact : widened.facts) {
      // An action that is nailed to several facts is examined once, for the first of them.
      if (!graph_[fact].nailed || !actions.insert(graph_[fact].fixed_action())) continue;
      for (const int added : gef_conn[graph_[fact].fixed_action()].adds_end) {
        if (!graph_[added].listed || widened.members.contains(added) || handled_.contains(added)) continue;
        for (const int member : widened.facts) {
          // Members that `fact` itself needs are left out: they come before its achiever, so
          // excluding them afterwards does no harm here.
          if (member != fact && !graph_.needs(fact, member)) follow_while_mutex(added, member, more);
        }
      }
    }
    return more;
  }

  void follow_while_mutex(int fact, int member, std::vector<int>& chain) const {
    if (!are_mutex_facts(member, fact)) return;
    push_unique(chain, fact);
    while (are_mutex_facts(member, fact) && !graph_[fact].fof.empty() && !handled_.contains(fact)) {
      // Only the first follower is pursued. The one that ends the mutex is added as well, since
      // reaching it is what clears the way.
      fact = graph_[fact].fof.front();
      push_unique(chain, fact);
    }
  }

  // Where the facts first form a plain chain. What comes before that is left to the replay.
  int start_of_chain(const std::vector<int>& facts) const {
    int length = 0;
    for (int i = 0; i < size_of(facts); ++i) {
      const IgaNode& node = graph_[facts[i]];
      length = node.nailed && node.imf.size() == 1 && node.fof.size() == 1 ? length + 1 : 0;
      // With a chain at positions 1, 2 and 3 the length reaches 3 at `i` = 3, which gives 1.
      // Without a chain, seven facts give 4 and two facts give 0.
      if (length == kChainLength) return i + 1 - kChainLength;
    }
    return std::max(0, size_of(facts) - kChainLength);
  }

  void serve(int target) {
    std::vector<int> facts = n_more_analysis(target).facts;
    put_necessary_facts_first(graph_, facts);
    for (const int fact : std::span(facts).subspan(start_of_chain(facts))) {
      handled_.insert(fact);
      if (graph_[fact].nailed) take(graph_[fact].fixed_action());
      // Widening can leave facts behind the target in the order. They stay open for a later final
      // fact.
      if (fact == target) break;
    }
    // The target may lie before the start of the chain, where the loop does not see it. Unmarked,
    // it would be picked by `run` again and again.
    handled_.insert(target);
  }

  void take(int action) {
    if (!taken_.insert(action)) return;
    esp_solution.push_back({action});
    // Side effects count as handled too, so no other achiever is taken for them.
    for (const int fact : gef_conn[action].adds_end) handled_.insert(fact);
  }

  const IgaGraph& graph_;
  NumberSet handled_;  // facts
  NumberSet taken_;    // actions
};

class Replay {
 public:
  explicit Replay(const State& start) : state_(start) {}

  bool run(std::span<const int> actions) {
    for (int i = 0; i < size_of(actions); ++i) {
      const int action = actions[i];
      // An action may have been executed early, as an enabler or as a step of a gap plan, and must
      // not run again at its old place.
      if (done_.contains(action)) continue;
      if (!state_.allows(action) && !pull_enabler_forward(action, actions.subspan(i + 1)) && !search_gap(action)) {
        return false;
      }
      if (state_.allows(action)) execute(action);
    }
    esp_solution = std::move(plan_);
    return true;
  }

 private:
  // Leaves the state alone. `search_gap` relies on that, as it takes over the end state of the
  // whole sub-plan instead.
  void record(int action) {
    plan_.push_back({action});
    done_.insert(action);
  }

  void execute(int action) {
    record(action);
    state_.apply(action);
  }

  // Takes the first later action that is applicable now and makes `action` applicable by itself.
  // Two actions that only enable it together are not found, and the gap search follows.
  bool pull_enabler_forward(int action, std::span<const int> later) {
    const auto enabler = std::ranges::find_if(later, [&](int other) {
      return !done_.contains(other) && state_.allows(other) && state_.allows_after(other, action);
    });
    if (enabler == later.end()) return false;
    execute(*enabler);
    return true;
  }

  bool search_gap(int action) {
    // The list is shared with other searches, so entries left there would otherwise carry over
    // into this one.
    known_iga_list.clear();
    if (!qet_bridge(state_.state(), {.F = gef_conn[action].pcs_start, .V = {}}, kGapSearchPatience)) return false;
    for (const int step : gplan_ops) record(step);
    state_ = SimulatedState(esp_end_state);
    return true;
  }

  SimulatedState state_;
  Plan plan_;
  NumberSet done_;
};

}  // namespace

bool dependency_check(const State& start, IgaGraph& graph) {
  // The order set here also decides ties in the walk, so sorting comes first.
  put_necessary_facts_first(graph, graph.facts);
  DependencyWalk(graph).run();
  return run_depend(start);
}

bool run_depend(const State& start) { return Replay(start).run(operators_of(esp_solution)); }

}  // namespace korvex
