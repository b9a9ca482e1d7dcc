/*
 * Grows a relaxed planning graph forward from a state by counting down the conditions that each
 * trigger still misses. Each round fires the triggers that the top layer completes, then lays the
 * facts they add on a new layer, until the goals hold or nothing more arrives. The facts and fired
 * triggers are kept in order of arrival, so plain counters mark off what the top layer brought.
 * Firing has to precede `add_layer`, which moves the top and replaces the counts of the fired
 * triggers by their layer.
 */
#include "numsearch/relaxation/relaxed_graph.h"

#include <algorithm>
#include <utility>

#include "numsearch/search.h"
#include "numsearch/settings.h"
#include "support/containers.h"

namespace korvex {
namespace {

// A goal that needs more layers than this is far beyond the longest plan, and a tiny increment
// towards a huge bound must not fill the memory.
constexpr int kMaxLayers = 10 * kMaxPlanLength;

// Counts each arrival off for all that wait for it. Writes those that then miss nothing to
// `complete`, and returns their end.
int* count_off(std::span<const int> arrivals, const FlatLists<int>& waiting, int* missing, int* complete) {
  for (const int arrival : arrivals) {
    for (const int waiter : waiting[arrival]) {
      *complete = waiter;
      complete += --missing[waiter] == 0;
    }
  }
  return complete;
}

}  // namespace

// The later members read `network_`, since the parameter has been moved from by then, and `times_`
// keeps a reference to it. It therefore has to be declared before them.
RelaxedGraph::RelaxedGraph(Network network)
    : network_(std::move(network)),
      fluents_(network_),
      times_(network_),
      numeric_(!network_.fluents.empty()),
      missing_(network_.num_conditions),
      fact_levels_(dis_gft_conn.size(), kUnreached),
      facts_(dis_gft_conn.size() + 1),
      fired_(network_.num_triggers() + 1),
      new_joins_(network_.join_sizes.size() + 1) {}

bool RelaxedGraph::dis_build_fixpoint(const dis_State& state) {
  if (dis_initialize_fixpoint(state)) return true;
  do {
    add_layer(fire_triggers());
    if (goals_reached()) return true;
  } while (!stagnates());
  return false;
}

// Leaves `top_` at 0. The fired triggers keep a count of 0, which equals minus layer 0, so
// `fires_at` finds them there without a call of `add_layer`.
void RelaxedGraph::build_first_layer(const dis_State& state) {
  if (!dis_initialize_fixpoint(state)) fire_triggers();
}

bool RelaxedGraph::build_whole_fixpoint(const dis_State& state) {
  start_layer_zero(state);
  arm_triggers();
  do {
    add_layer(fire_triggers());
  } while (!stagnates());
  return goals_reached();
}

// Makes layer 0, and says whether the goals hold there.
bool RelaxedGraph::dis_initialize_fixpoint(const dis_State& state) {
  start_layer_zero(state);
  if (goals_reached()) return true;
  arm_triggers();
  return false;
}

void RelaxedGraph::start_layer_zero(const dis_State& state) {
  std::ranges::fill(fact_levels_, kUnreached);
  top_ = num_older_facts_ = num_fired_ = num_first_triggers_ = num_goals_reached_ = num_known_goals_reached_ = 0;

  int* const levels = fact_levels_.data();
  int* next = facts_.data();
  for (const int fact : state.F) {
    *next = fact;
    // A repeated fact finds level 0 on its second visit, so its place is written over and it is
    // listed once.
    next += std::exchange(levels[fact], 0) != 0;
  }
  num_facts_ = static_cast<int>(next - facts_.data());

  if (numeric_) fluents_.start(state);
  timed_ = in_temporal_mode();
  if (timed_) times_.start(state.F);
}

void RelaxedGraph::arm_triggers() {
  std::ranges::copy(network_.num_conditions, missing_.begin());
  join_missing_ = network_.join_sizes;
}

// Reached facts stay reached within a build, so each call resumes at the first goal that was still
// missing.
bool RelaxedGraph::goals_reached() {
  const auto all_reached = [&](const std::vector<int>& goals, int& reached) {
    while (reached < size_of(goals) && fact_levels_[goals[reached]] != kUnreached) ++reached;
    return reached == size_of(goals);
  };
  return all_reached(dis_known_iga_list, num_known_goals_reached_) &&
         all_reached(dis_gflogic_goal, num_goals_reached_) &&
         std::ranges::all_of(dis_gfnumeric_goal, [&](const auto& goal) { return fluents_.holds(top_, goal); });
}

bool RelaxedGraph::stagnates() const {
  // A layer without new facts may still bring a fluent closer to a bound, so numeric tasks go on
  // while the fluents progress, up to layer 100000.
  return num_facts_ == num_older_facts_ && (!numeric_ || top_ >= kMaxLayers || !fluents_.progressing());
}

// The triggers that the top layer is the first to enable.
std::span<const int> RelaxedGraph::fire_triggers() {
  int* const missing = missing_.data();
  int* const first = fired_.data() + num_fired_;
  const std::span<const int> facts(facts_.data() + num_older_facts_, facts_.data() + num_facts_);
  int* next = count_off(facts, network_.needers, missing, first);
  if (!network_.join_sizes.empty()) next = fire_through_joins(facts, next);
  if (top_ == 0) next = std::ranges::copy(network_.unconditional, next).out;
  if (numeric_) next = fluents_.release_triggers(missing, next);
  // This comes last because it filters everything that the steps above have written from `first`
  // on.
  if (timed_) next = drop_late_triggers(first, next);

  num_older_facts_ = num_facts_;
  num_fired_ = static_cast<int>(next - fired_.data());
  if (top_ == 0) num_first_triggers_ = num_fired_;
  return {first, next};
}

int* RelaxedGraph::fire_through_joins(std::span<const int> facts, int* fired) {
  const std::span joins(new_joins_.data(),
                        count_off(facts, network_.joins_of, join_missing_.data(), new_joins_.data()));
  const int num_facts = size_of(fact_levels_);
  // In `needers` the joins follow the facts: with 50 facts, join 2 is entry 52.
  for (int& join : joins) join += num_facts;
  return count_off(joins, network_.needers, missing_.data(), fired);
}

int* RelaxedGraph::drop_late_triggers(int* first, int* last) {
  int* next = first;
  for (const int trigger : std::span(first, last)) {
    if (times_.start_trigger(trigger)) {
      *next++ = trigger;
    } else {
      // A count left at 0 would read as fired at layer 0.
      missing_[trigger] = kUnreached;
    }
  }
  return next;
}

void RelaxedGraph::add_layer(std::span<const int> triggers) {
  const int fired_at = top_++;
  const int layer = top_;
  int* const missing = missing_.data();
  int* const levels = fact_levels_.data();
  int* next = facts_.data() + num_facts_;
  for (const int trigger : triggers) {
    missing[trigger] = -fired_at;
    for (const int fact : network_.adds[trigger]) {
      // A fact keeps its first level and is listed once, however many triggers add it.
      if (levels[fact] != kUnreached) continue;
      levels[fact] = layer;
      *next++ = fact;
    }
  }
  num_facts_ = static_cast<int>(next - facts_.data());
  if (numeric_) fluents_.add_layer(triggers);
}

}  // namespace korvex
