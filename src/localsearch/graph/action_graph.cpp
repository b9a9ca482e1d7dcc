/*
 * Owns the storage of the levels and the sequence that makes up the plan. A level stays in
 * `all_levels` for good and is referred to from `vectlevel` while it is part of the plan, or from
 * `temp_vectlevel` while it is spare. reset_plan parks the whole sequence and lays out empty
 * levels up to the goal level, up_vectlevel takes a spare for an insertion, and compress_vectlevel
 * hands empty ones back. Level numbers and `Brel.curr_plan_length` derive from position, so
 * renumber_levels has to follow a change of the sequence.
 */
#include "localsearch/graph/action_graph.h"

#include <algorithm>
#include <cstdio>
#include <deque>

#include "localsearch/graph/inconsistencies.h"
#include "localsearch/graph/plan_changes.h"
#include "localsearch/graph/queries.h"
#include "localsearch/graph/timing.h"
#include "localsearch/graph/weights.h"
#include "localsearch/numeric/values.h"
#include "localsearch/trace/graph_checks.h"
#include "localsearch/trace/graph_dumps.h"
#include "support/fatal.h"

namespace korvex {
namespace {

constexpr int kMaxGoals = 150;

// A deque keeps its elements in place when it grows at the end, so pointers to levels stay valid.
std::deque<GraphLevel> all_levels;
std::vector<GraphLevel*> temp_vectlevel;  // the spare ones; none holds an action

GraphLevel& allocate_level() {
  if (size_of(all_levels) == kMaxLevels) fail_on_full_table();
  GraphLevel& level = all_levels.emplace_back();
  level.id = size_of(all_levels) - 1;
  level.used_vect = make_bit_row(size_of(gft_conn));
  // make_empty_level does not touch these rows, so a spare level must come with them cleared.
  level.adds_start_vect = level.dels_start_vect = level.adds_end_vect = level.dels_end_vect = level.used_vect;
  return level;
}

// A level without an action, through which the given truth, need and values pass unchanged.
GraphLevel& make_empty_level(const BitRow& true_facts, const BitRow& needed_facts, const std::vector<float>& values) {
  if (temp_vectlevel.empty()) temp_vectlevel.push_back(&allocate_level());
  GraphLevel& level = *temp_vectlevel.back();
  temp_vectlevel.pop_back();
  level.fact_vect = level.noop_act_vect = true_facts;
  level.prec_vect = level.noop_prec_act_vect = needed_facts;
  level.values = level.values_after_start = values;
  return level;
}

void renumber_levels(int first) {
  for (int number = first; number < size_of(vectlevel); ++number) vectlevel[number]->level = number;
  Brel.curr_plan_length = size_of(vectlevel) - 1;
}

void park_all_levels() {
  for (GraphLevel* level : vectlevel) {
    const bool had_action = level->has_action();
    // Done even without an action: the goal level has bits in `used_vect`, which would otherwise
    // reappear when it is reused.
    level->clear_action();
    if (had_action) graph_hooks.level_emptied(*level);
    temp_vectlevel.push_back(level);
  }
  vectlevel.clear();
}

void reset_search_state() {
  // The lists point to levels that have just been parked.
  unsup_fact.clear();
  treated_c_l.clear();
  unsup_num_fact.clear();
  num_try = kStartUpStep;
  Brel.num_actions = 0;
  Brel.total_cost = 0;
  Brel.total_time = 0;
  Brel.curr_weight_cost = Brel.weight_cost;
  Brel.curr_weight_time = Brel.weight_time;
  tabu_step.assign(gef_conn.size(), kStartUpStep);
  reset_action_weights();
  reset_times();
}

BitRow fact_row(const State& state) {
  BitRow row = make_bit_row(size_of(gft_conn));
  for_each_fact({state.F}, [&](int fact) { set_bit(row, fact); });
  return row;
}

// Goals that hold from the start are listed and then unlisted, which decides the order of the rest.
void place_goals(GraphLevel& level, const State& initial) {
  if (count_bits(level.prec_vect) > kMaxGoals) fail("\n\nolm-d: increase MAX_GOALS( preset value: %d )", kMaxGoals);
  level.used_vect = level.prec_vect;
  clear_bits(level.noop_act_vect);
  clear_bits(level.noop_prec_act_vect);
  for_each_fact({graph_goals}, [&](int goal) { insert_unsup_fact(level, goal); });
  for (const int fact : initial.F) {
    // With goals A, B, C listed and only A true from the start, C takes A's place and the order
    // becomes C, B.
    if (level.is_used(fact)) remove_false_fact(level, fact);
  }
  retest_comparisons(level);
}

// The goal level has no action either; the upper limit keeps it from counting as spare.
bool is_spare(const GraphLevel* level) {
  return !level->has_action() && level->level >= Brel.max_level && level->level < Brel.curr_plan_length;
}

}  // namespace

void GraphLevel::clear_action() {
  action = {};
  for (BitRow* row : {&used_vect, &adds_start_vect, &dels_start_vect, &adds_end_vect, &dels_end_vect}) clear_bits(*row);
}

void create_action_graph() {
  // A stored plan of length 12 and a `gmutex_level` of 9 give 11.
  Brel.max_level = Brel.init_max_level = std::max(Brel.stored_plan_length, gmutex_level) - 1;
  create_all_min_array();
}

void reset_plan(const State& initial, const State& goal, int goal_level) {
  park_all_levels();
  reset_search_state();
  graph_goals = goal.F;

  const BitRow true_facts = fact_row(initial);
  const BitRow needed_facts = fact_row(goal);
  std::vector<float> values = ginitial_state.V;
  refresh_all_cvars(values);
  while (size_of(vectlevel) <= goal_level) vectlevel.push_back(&make_empty_level(true_facts, needed_facts, values));
  // Comes before place_goals, because remove_false_fact reads the level's number.
  renumber_levels(0);
  place_goals(*vectlevel.back(), initial);
  count_inconsistencies();
}

bool has_room_for_action() { return size_of(vectlevel) < kMaxLevels || std::ranges::any_of(vectlevel, is_spare); }

GraphLevel& up_vectlevel(GraphLevel& level) {
  // Once the table is full, only a spare level can serve; if compaction frees none, allocate_level
  // ends the run. Compaction also renumbers, so `level.level` is read after it.
  if (size_of(vectlevel) == kMaxLevels) compress_vectlevel();
  GraphLevel& opened = make_empty_level(level.fact_vect, level.prec_vect, level.values);
  vectlevel.insert(vectlevel.begin() + level.level, &opened);
  renumber_levels(level.level);
  if (traces_at(2)) printf("\n    insert action => increase level %d ", Brel.curr_plan_length);
  return opened;
}

void compress_vectlevel() {
  printf("\n Start compress: Brel.curr_plan_length %d  Action %d", Brel.curr_plan_length, Brel.num_actions);
  print_actions_in_subgraph();
  check_plan(Brel.curr_plan_length);
  printf("\n -> Compress...");

  // Numbers change only after both passes, as is_spare reads them. With `Brel.max_level` 3, the
  // goal at 8 and actions at 4 and 7, levels 3, 5 and 6 go; the actions end up at 3 and 4, the
  // goal at 5.
  std::ranges::copy_if(vectlevel, std::back_inserter(temp_vectlevel), is_spare);
  std::erase_if(vectlevel, is_spare);
  renumber_levels(0);
}

void mark_action_sub_prob(int last_level) {
  for (GraphLevel* level : vectlevel) {
    if (level->level <= last_level && level->has_action()) level->action.sp = true;
  }
}

void fail_on_full_table() { fail("\ngooottta yaa\n"); }

}  // namespace korvex
