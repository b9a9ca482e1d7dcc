// The action graph: the plan that the local search repairs. This comment describes the whole of
// graph/; the other headers there point here.
//
// Shape. The graph is a sequence of levels. Level 0 holds the initial state and the last one, the
// goal level, holds the goals. Each level below it holds at most one action, and for every fact a
// no-op, which stands for the fact staying true while that action runs.
//
// Truth flows upwards and is a function of the plan:
//  - A no-op is *active* when the action adds its fact at start, or when the fact is true at the
//    level and the action does not *cut* it. An action cuts what it deletes at start, and what is
//    mutex with it unless it deletes that only at its end.
//  - A fact is *true* at the next level when the no-op *carries* it there (it is active, and the
//    fact is not deleted at end) or the action adds it at end. So a fact has 0, 1 or 2 supporters.
//  An action has its effects whether or not its conditions hold.
//
// Need flows downwards:
//  - A fact is *used* at a level when it is a goal there, or a condition of the action that the
//    action does not provide itself. It is *needed* when it is used or its no-op is needed.
//  - A no-op becomes needed when its fact does at the next level, unless the action *produces* the
//    fact or *blocks* the no-op (it deletes the fact or is mutex with it). An achiever inserted later
//    leaves the no-ops below it needed; a blocker inserted later does not.
//
// What is wrong with the plan is kept in three lists (inconsistencies.h). Only `insert_remove_action`
// (plan_changes.h) changes the plan, and it restores all of the above before it returns, along with
// the numeric values (level_values.h) and, when `Brel.temporal` is set, the times (timing.h).
//
// Every per-fact property of a level is one bit, so a level of 10000 facts takes 11 KB, and a walk
// along a fact's no-ops stops at the first level where nothing changes.
#pragma once

#include <vector>

#include "frontend/state.h"
#include "localsearch/effect_lists.h"
#include "localsearch/mutex/mutex.h"
#include "support/bit_rows.h"
#include "support/brel.h"

namespace korvex {

inline constexpr int kMaxLevels = 2999;
inline constexpr int kNoAction = -1;

// `num_try` while a start plan is being built.
inline constexpr int kStartUpStep = -2000;

// The number of the search step within its try, from 1.
inline int num_try = kStartUpStep;

// What a later action B must wait for when it interferes with an earlier action A.
enum class Ordering {
  None = 0,
  StartAfterEnd = 1,
  BothEnds = 2,  // `EndAfterEnd` and `StartAfterStart` together
  EndAfterEnd = 3,
  StartAfterStart = 4,
  EndAfterStart = 5,
};

struct GraphLevel;

struct Predecessor {
  const GraphLevel* level = nullptr;
  Ordering kind = Ordering::None;
};

struct ExpectedFact {
  int fact = 0;
  float time = 0;
};

struct GraphActionNode {
  int position = kNoAction;  // the effect
  bool sp = false;           // it was in the plan when the present subproblem began

  // Kept only while `Brel.temporal` is set, and filled by `compress_plan`.
  double start = 0;
  double duration = 0;
  std::vector<Predecessor> predecessors;  // the interfering actions of lower levels
  std::vector<ExpectedFact> expected;     // guessed times of the conditions that were false at its insertion
  bool queued = false;                    // it waits to be re-timed

  double end() const { return start + duration; }
};

// Levels are renumbered as the graph grows, but never move in memory: keep a pointer, not a number.
struct GraphLevel {
  int level = 0;  // its place in `vectlevel`
  int id = 0;     // fixed and below `kMaxLevels`, for those who keep a table of their own by level
  GraphActionNode action;

  // One bit for each fact.
  BitRow fact_vect;           // true
  BitRow used_vect;           // used
  BitRow prec_vect;           // needed
  BitRow noop_act_vect;       // its no-op is active
  BitRow noop_prec_act_vect;  // its no-op is needed
  BitRow adds_start_vect;     // the action's effects
  BitRow dels_start_vect;
  BitRow adds_end_vect;
  BitRow dels_end_vect;

  // One value for each composite variable.
  std::vector<float> values;              // before the action
  std::vector<float> values_after_start;  // while it runs: its over-all and at-end conditions read these

  bool has_action() const { return action.position != kNoAction; }

  bool is_true(int fact) const { return test_bit(fact_vect, fact); }
  bool is_used(int fact) const { return test_bit(used_vect, fact); }
  bool is_needed(int fact) const { return test_bit(prec_vect, fact); }
  bool is_noop_active(int fact) const { return test_bit(noop_act_vect, fact); }
  bool is_noop_needed(int fact) const { return test_bit(noop_prec_act_vect, fact); }

  // What the level's action does to a fact; all false on an empty level.
  bool adds_at_start(int fact) const { return test_bit(adds_start_vect, fact); }
  bool deletes_at_start(int fact) const { return test_bit(dels_start_vect, fact); }
  bool adds_at_end(int fact) const { return test_bit(adds_end_vect, fact); }
  bool deletes_at_end(int fact) const { return test_bit(dels_end_vect, fact); }
  bool is_mutex_with(int fact) const { return has_action() && test_bit(EF_FT_mutex[action.position], fact); }

  bool produces(int fact) const { return adds_at_end(fact) || (adds_at_start(fact) && !deletes_at_end(fact)); }
  bool blocks(int fact) const { return deletes_at_start(fact) || deletes_at_end(fact) || is_mutex_with(fact); }
  bool cuts(int fact) const { return deletes_at_start(fact) || (is_mutex_with(fact) && !deletes_at_end(fact)); }
  bool carries(int fact) const { return is_noop_active(fact) && !deletes_at_end(fact); }

  // Takes the action, its effects and its uses out of the record, and nothing else.
  void clear_action();
};

// Levels 0 to `Brel.curr_plan_length`, the goal level.
inline std::vector<GraphLevel*> vectlevel;

// The goals of the present graph, numeric entries included.
inline std::vector<int> graph_goals;

// Visits (entry, time point) for what the level uses: the goals, or the open conditions of its action.
template <class Visit>
void for_each_use(const GraphLevel& level, Visit&& visit) {
  if (level.has_action()) {
    for_each_open_condition(gef_conn[level.action.position], visit);
  } else if (&level == vectlevel.back()) {
    for (const int goal : graph_goals) visit(goal, TimePoint::Start);
  }
}

// How the cost estimates follow the graph. The graph works without them.
struct GraphHooks {
  // The level's new action is in place and timed.
  void (*action_inserted)(const GraphLevel& level) = [](const GraphLevel&) {};

  // The level has lost its action, by a removal or with the whole plan.
  void (*level_emptied)(const GraphLevel& level) = [](const GraphLevel&) {};

  // When a false condition of the action being inserted is expected to hold.
  float (*expected_fact_time)(int fact) = [](int) { return 0.0F; };
};

inline GraphHooks graph_hooks;

// Sizes the graph for the task: sets `Brel.max_level` and `Brel.init_max_level` from the mutex
// fixpoint and the stored plan, and packs the actions' lists. The driver calls it once, before any
// search. The levels themselves are made by the first `reset_plan`, so earlier forks stay cheap.
void create_action_graph();

// Replaces the graph by a plan without actions that leads from `initial` at level 0 to `goal` at
// `goal_level`; the numeric values are those of `ginitial_state`. Every goal that does not hold is
// listed. Also resets the plan's totals, the weights and `num_try`.
void reset_plan(const State& initial, const State& goal, int goal_level);

// Whether one more action fits, if need be after a compaction. When not, the try must end: an
// insertion would end the run.
bool has_room_for_action();

// Opens an empty level just below `level`, which moves up by one with all above it.
GraphLevel& up_vectlevel(GraphLevel& level);

// Drops the empty levels from `Brel.max_level` up. No action ends up below its first level.
void compress_vectlevel();

// Sets `sp` on the actions up to `last_level`.
void mark_action_sub_prob(int last_level);

// Ends the run because the levels, or a list of the local search, have reached their limit.
[[noreturn]] void fail_on_full_table();

}  // namespace korvex
