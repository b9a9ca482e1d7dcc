#include "partition/intermediate/intermediate_actions.h"

#include <algorithm>
#include <optional>

#include "partition/intermediate/candidate_achievers.h"
#include "partition/intermediate/dependency_repair.h"
#include "partition/intermediate/simulated_state.h"
#include "plans/joined_plan.h"
#include "support/cpu_clock.h"
#include "support/fatal.h"
#include "support/number_set.h"

namespace korvex {
namespace {

constexpr int kCommitmentsBeforeExtraction = 2;
constexpr int kMaxAddersToTry = 6;
constexpr float kMaxAnalysisSeconds = 1800;

class ImaAnalysis {
 public:
  ImaAnalysis(const State& start, const std::vector<int>& goals)
      : start_(start), goals_(goals), excluded_(make_bit_row(size_of(gef_conn))) {
    analyse();
  }

  IgaGraph& graph() { return graph_; }

  // Keeps one adder for each fact that has a few and is not nailed, and analyses the rest anew.
  // False when there is no such fact.
  bool commit() {
    std::vector<int> open;
    std::ranges::copy_if(graph_.facts, std::back_inserter(open), [&](int fact) {
      const int adders = size_of(gft_conn[fact].add_by);
      return !graph_[fact].nailed && adders > 0 && adders <= kMaxAddersToTry;
    });
    if (open.empty()) return false;
    take_first_combination(open);
    analyse();
    return true;
  }

  // Equal for two rounds that will also end alike.
  auto commitments() const { return std::pair(excluded_, committed_); }

 private:
  void analyse() {
    graph_ = build_iga_graph(build_subspace(start_, excluded_), goals_);
    choose_achievers(graph_, start_);
  }

  bool hinders_committed_user(int adder, int fact) const {
    return std::ranges::any_of(
        committed_, [&](int user) { return contains(gef_conn[user].pcs_start, fact) && weak_conflict(adder, user); });
  }

  // The exclusions once `adder` is the only achiever of `fact`, if the goals stay in reach then.
  std::optional<BitRow> try_adder(int fact, int adder, BitRow excluded) const {
    end_if_out_of_cpu_time();
    if (hinders_committed_user(adder, fact)) return std::nullopt;
    for (const int rival : gft_conn[fact].add_by) {
      if (rival != adder) set_bit(excluded, rival);
    }
    const Subspace space = build_subspace(start_, excluded);
    if (!std::ranges::all_of(goals_, [&](int goal) { return space.reaches(goal); })) return std::nullopt;
    return excluded;
  }

  // Combinations come in odometer order. More exclusions never bring a goal back, so all those that
  // begin with a failed choice are passed over at once.
  void take_first_combination(const std::vector<int>& open) {
    struct Choice {
      BitRow excluded;  // by the choices before this one
      int next = 0;     // among the fact's adders
    };
    std::vector<Choice> choices = {{excluded_}};
    while (choices.size() <= open.size()) {
      const int fact = open[choices.size() - 1];
      Choice& choice = choices.back();
      if (choice.next == size_of(gft_conn[fact].add_by)) {
        choices.pop_back();
        if (choices.empty()) fail("single omita failed");
      } else if (auto excluded = try_adder(fact, gft_conn[fact].add_by[choice.next++], choice.excluded)) {
        choices.push_back({std::move(*excluded)});
      }
    }
    excluded_ = choices.back().excluded;
    committed_.clear();
    for (int i = 0; i < size_of(open); ++i) committed_.push_back(gft_conn[open[i]].add_by[choices[i].next - 1]);
  }

  const State& start_;
  const std::vector<int>& goals_;
  IgaGraph graph_;
  BitRow excluded_;             // by effect
  std::vector<int> committed_;  // the adders of the last combination
};

// Applies fixed achievers for as long as one is ready.
class PlanExtraction {
 public:
  PlanExtraction(const IgaGraph& graph, const State& start) : graph_(graph), state_(start), pending_(gft_conn.size()) {
    for (const int fact : graph.facts) pending_[fact] = size_of(graph[fact].imf);
  }

  // Whether the actions left in `esp_solution` reach every listed fact.
  bool run() {
    esp_solution.clear();
    while (const IgaNode* node = best_ready_node()) apply(node->fixed_action());
    return std::ranges::all_of(graph_.facts, [&](int fact) { return is_reached(fact); });
  }

 private:
  bool is_reached(int fact) const { return pending_[fact] < 0; }

  // An action that serves several ready facts counts with the code of the first.
  const IgaNode* best_ready_node() {
    const IgaNode* best = nullptr;
    seen_.clear();
    for (const int fact : graph_.facts) {
      const IgaNode& node = graph_[fact];
      if (pending_[fact] != 0 || !node.nailed || !state_.allows(node.fixed_action())) continue;
      if (seen_.insert(node.fixed_action()) && (!best || node.nail_code < best->nail_code)) best = &node;
    }
    return best;
  }

  void apply(int action) {
    esp_solution.push_back({action});
    state_.apply(action);
    for (const int fact : gef_conn[action].adds_end) {
      const IgaNode& node = graph_[fact];
      if (!node.listed || is_reached(fact) || !(node.ima.empty() || contains(node.ima, action))) continue;
      pending_[fact] = -1;
      for (const int follower : node.fof) --pending_[follower];
    }
  }

  const IgaGraph& graph_;
  SimulatedState state_;
  std::vector<int> pending_;  // by fact: its immediate facts that are still to come; negative once reached
  NumberSet seen_;
};

}  // namespace

void omita_analysis(const State& start, const std::vector<int>& goals) {
  ImaAnalysis analysis(start, goals);
  for (int round = 0; round < kCommitmentsBeforeExtraction; ++round) {
    if (!analysis.commit()) break;
  }
  if (PlanExtraction(analysis.graph(), start).run()) return;

  while (!dependency_check(start, analysis.graph())) {
    if (cpu_seconds_since_start() > kMaxAnalysisSeconds) end_without_plan();
    const auto before = analysis.commitments();
    if (!analysis.commit() || analysis.commitments() == before) return;
  }
}

}  // namespace korvex
