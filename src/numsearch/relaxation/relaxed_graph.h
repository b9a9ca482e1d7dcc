// The relaxed planning graph of one state. Layer 0 holds the state; each further layer holds what
// the effects enabled so far can add to it, deletes ignored. The heuristic builds it for every
// evaluated state and extracts the relaxed plan from it. It stays readable until the next build.
#pragma once

#include <span>
#include <vector>

#include "numsearch/relaxation/fluent_layers.h"
#include "numsearch/relaxation/network.h"
#include "numsearch/relaxation/relaxed_times.h"

namespace korvex {

class RelaxedGraph {
 public:
  static constexpr int kUnreached = 1000000000;

  explicit RelaxedGraph(Network network);
  RelaxedGraph(const RelaxedGraph&) = delete;
  RelaxedGraph& operator=(const RelaxedGraph&) = delete;

  // Adds layers until the goals and the known goals hold. False when the graph stagnates first.
  bool dis_build_fixpoint(const dis_State& state);

  // Adds layers until nothing more arrives, whatever the goals, and says whether the goals and the
  // known goals hold then. Each layer holds what it would hold on the way to any goals.
  bool build_whole_fixpoint(const dis_State& state);

  // Goes only so far as to know the effects of layer 0.
  void build_first_layer(const dis_State& state);

  // The triggers of layer 0 in order of firing; none when the goals hold in the state.
  std::span<const int> first_triggers() const { return std::span(fired_).first(num_first_triggers_); }

  int top_layer() const { return top_; }
  int fact_level(int fact) const { return fact_levels_[fact]; }
  bool fires_at(int ef, int layer) const { return missing_[network_.trigger_of[ef]] == -layer; }

  bool fires_before(int ef, int layer) const {
    const int missing = missing_[network_.trigger_of[ef]];
    return missing <= 0 && -missing < layer;
  }

  const Network& network() const { return network_; }
  const FluentLayers& fluents() const { return fluents_; }
  const RelaxedTimes& times() const { return times_; }
  void remember_windows() { times_.remember_windows(); }

 private:
  bool dis_initialize_fixpoint(const dis_State& state);
  void start_layer_zero(const dis_State& state);
  void arm_triggers();  // as layer 0 leaves them, with all their conditions missing
  bool goals_reached();
  bool stagnates() const;
  std::span<const int> fire_triggers();
  int* fire_through_joins(std::span<const int> facts, int* fired);
  int* drop_late_triggers(int* first, int* last);
  void add_layer(std::span<const int> triggers);

  const Network network_;
  FluentLayers fluents_;
  RelaxedTimes times_;
  const bool numeric_;
  bool timed_ = false;
  int top_ = 0;

  // By trigger: the number of conditions that it still misses or, once it has fired, minus its
  // layer. One copy thus resets both.
  std::vector<int> missing_;
  std::vector<int> fact_levels_;
  std::vector<int> join_missing_;

  // These lists are in order of arrival. They have a spare place at the end, because the loops that
  // fill them write each candidate first and then decide, without a branch, whether it stays.
  std::vector<int> facts_;
  std::vector<int> fired_;
  std::vector<int> new_joins_;  // those that the top layer completes
  int num_facts_ = 0;
  int num_older_facts_ = 0;  // those that arrived below the top layer
  int num_fired_ = 0;
  int num_first_triggers_ = 0;

  // How many of the goals and of the known goals, from the front, have been reached.
  int num_goals_reached_ = 0;
  int num_known_goals_reached_ = 0;
};

}  // namespace korvex
