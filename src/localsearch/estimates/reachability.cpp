/*
 * Answers how hard a fact is to reach from a given level, by looking down the plan for the nearest
 * action that changed its estimate. Hooks record the mutex fixpoint and the state of a level when
 * it gets its action. The tables are computed from these records only when first asked for, so a
 * move that is undone before any question costs little. Where no action on the way down has an
 * estimate, those from the initial state apply.
 */
#include "localsearch/estimates/reachability.h"

#include <cstdio>
#include <optional>

#include "localsearch/estimates/evaluation.h"
#include "localsearch/graph/timing.h"
#include "localsearch/names.h"

namespace korvex {
namespace {

// The course of the mutex fixpoint, and the estimates that follow from it.
std::vector<int> initial_facts;
// The order is part of the input of `estimate_from_start`, so actions are appended as the fixpoint
// reports them.
std::vector<int> applied_actions;
// Empty until the first question, then kept.
std::vector<dg_inform> base_inform;

// An insertion sets `pending`, and the first question turns it into `dg_facts` and clears it.
// Emptying the level drops both.
struct LevelCache {
  std::optional<InsertionPoint> pending;
  std::vector<dg_inform> dg_facts;  // by fact, or empty
};

// By `GraphLevel::id`.
std::vector<LevelCache> level_caches;

// Must not be called before the fixpoint is finished, since the table is built once from the lists
// as they stand then.
const std::vector<dg_inform>& start_estimates() {
  if (base_inform.empty()) base_inform = estimate_from_start(initial_facts, applied_actions);
  return base_inform;
}

// The estimate that the level's action has made for the fact, if any.
const dg_inform* level_estimate(int fact, int number) {
  const GraphLevel& level = *vectlevel[number];
  LevelCache& cache = level_caches[level.id];
  // The returned pointer leads into this cache, so it holds only until the level's table is
  // replaced or dropped. An entry without actions gives null, which sends the search to the level
  // below.
  if (cache.pending) {
    cache.dg_facts = cri_heuristic_for_action(level, *cache.pending);
    cache.pending.reset();
  }
  return !cache.dg_facts.empty() && cache.dg_facts[fact].num_actions > 0 ? &cache.dg_facts[fact] : nullptr;
}

// If the actions at levels 4 and 3 leave the fact alone and that at 2 changes it, a search from 4
// returns level 2. A level of -1 marks an estimate from the initial state.
LevelEstimate nearest_estimate(int fact, int level) {
  for (; level >= 0; --level) {
    if (const dg_inform* inform = level_estimate(fact, level)) return {*inform, level};
  }
  return {start_estimates()[fact], -1};
}

// The cheapest estimate down to the first action that blocks the fact. Of those with one achiever, only
// the nearest counts.
LevelEstimate best_listed_estimate(int fact, int level) {
  // The walk goes on from `next` and not from `best`, so it descends even when an estimate is no
  // better. It ends at the initial state or after a level whose action is mutex with the fact.
  LevelEstimate best = nearest_estimate(fact, level);
  std::vector<int> achievers = {best.inform.best_action};
  for (LevelEstimate next = best; next.level >= 0 && !vectlevel[next.level]->is_mutex_with(fact);) {
    next = nearest_estimate(fact, next.level - 1);
    if (push_unique(achievers, next.inform.best_action) && next.inform.is_better_than(best.inform)) best = next;
  }
  return best;
}

// Under `kMaxEvaluation` it is `Brel.inc_choice` that decides whether level estimates are needed.
bool level_cost_caches_on() {
  return (Brel.heuristic == kMaxEvaluation ? Brel.inc_choice : Brel.heuristic) >= kSumEvaluation;
}

// The facts and their times are noted at once because the table is made later, when the plan may
// have changed. A fact without a listed time holds from the start.
void note_insertion(const GraphLevel& level) {
  if (!level_cost_caches_on()) return;
  InsertionPoint& point = level_caches[level.id].pending.emplace(level.fact_vect);
  if (!Brel.temporal) return;
  for_each_bit(level.fact_vect, [&](int fact) {
    const double time = fact_time(fact, level.level);
    if (time > 0) point.times.push_back({fact, static_cast<float>(time)});
  });
}

void reset_computed_dg_costs(const GraphLevel& level) { level_caches[level.id] = {}; }

void print_estimate(int fact, const dg_inform& inform) {
  std::printf("\n Fact %d %s: total cost %.2f, cost %.2f, duration %.2f, actions %d, best action %s", fact,
              print_ft_name_string(fact).c_str(), inform.weighted_cost(), inform.cost, inform.duration,
              inform.num_actions, inform.has_achiever() ? print_op_name_string(inform.best_action).c_str() : "none");
}

}  // namespace

void allocate_reachability_information_data() {
  level_caches.resize(kMaxLevels);
  graph_hooks = {.action_inserted = note_insertion,
                 .level_emptied = reset_computed_dg_costs,
                 .expected_fact_time = [](int fact) { return Hvar.time_of(fact); }};
  // The graph hooks above are set for every heuristic, those of the fixpoint only for a positive
  // one. They have to be in place before the fixpoint runs, or the lists stay empty.
  if (Brel.heuristic <= 0) return;
  mutex_fixpoint_hooks = {.initial_fact = [](int fact) { initial_facts.push_back(fact); },
                          .first_applied = [](int action) { applied_actions.push_back(action); },
                          .finished =
                              [] {
                                if (traces_at(5)) print_cri_computed_costs(-1);
                              }};
}

LevelEstimate get_dg_fact_cost(int fact, int level) {
  LevelEstimate estimate = Brel.ri_list ? best_listed_estimate(fact, level) : nearest_estimate(fact, level);
  // Turns the -1 of the initial state into 0, so the result can be used as a level number; callers
  // cannot tell the two apart.
  estimate.level = std::max(estimate.level, 0);
  return estimate;
}

// A negative level prints the estimates from the initial state for each fact, any other only the
// facts that its action changed. Printing computes a table that is still pending.
void print_cri_computed_costs(int level) {
  std::printf("\n\nReachability estimates of level %d:", level);
  for (int fact = 0; fact < size_of(gft_conn); ++fact) {
    const dg_inform* inform = level < 0 ? &start_estimates()[fact] : level_estimate(fact, level);
    if (inform) print_estimate(fact, *inform);
  }
}

}  // namespace korvex
