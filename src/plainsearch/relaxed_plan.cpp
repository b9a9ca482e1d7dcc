/*
 * The value of a state is the number of effects in a relaxed plan, found by walking the layers of
 * the fact graph from the top goal down to layer 1. Goals are filed by the layer at which they
 * become possible, and the conditions of each chosen effect become goals of lower layers. The
 * graph and the marks are shared by all calls, so each evaluation builds, extracts and resets
 * before the next may begin. The helpful operators are a by-product of the goals filed at layer 1.
 */
#include "plainsearch/relaxed_plan.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "frontend/connectivity.h"
#include "plainsearch/fact_graph.h"
#include "support/containers.h"
#include "support/options.h"

namespace korvex {
namespace {

constexpr int kShowFixpoint = 122;
constexpr int kShowSelection = 123;
constexpr int kShowHelpful = 124;

// Made on first use, when the task is known.
FactGraph& graph() {
  static FactGraph instance;
  return instance;
}

struct FactMarks {
  int true_at = kUnreachable;  // the step at which a chosen effect adds it
  bool goal_mark = false;
};

std::vector<FactMarks> marks;
std::vector<int> lch_F;                   // the facts whose marks are set
std::vector<std::vector<int>> lgoals_at;  // by layer

FactMarks& touch(int fact) {
  // Lists the fact when its first mark is about to be set, so the caller must set one through the
  // reference.
  if (!marks[fact].goal_mark && marks[fact].true_at == kUnreachable) lch_F.push_back(fact);
  return marks[fact];
}

void reset_search_info() {
  marks.resize(gft_conn.size());
  for (const int fact : lch_F) marks[fact] = {};
  lch_F.clear();
  gin_plan_E.clear();
}

void add_goal(int fact) {
  lgoals_at[graph().fact_level(fact)].push_back(fact);
  touch(fact).goal_mark = true;
}

// Gives the highest layer of a goal, or `kUnreachable`.
int initialize_goals(std::span<const int> goals, int last_layer) {
  // Room for at least layers 0 and 1, because `collect_H_info` reads layer 1 even if the graph
  // stops at layer 0.
  lgoals_at.resize(std::max(size_of(lgoals_at), last_layer + 2));
  for (std::vector<int>& layer : lgoals_at) layer.clear();
  int top = 0;
  for (const int goal : goals) {
    if (is_numeric_entry(goal)) continue;
    top = std::max(top, graph().fact_level(goal));
    // Must stop before `add_goal`, which uses the level as an index.
    if (top == kUnreachable) break;
    add_goal(goal);
  }
  return top;
}

// The first of the adders in the layer below whose conditions come earliest.
int easiest_achiever(int goal, int layer) {
  const FactGraph& levels = graph();
  int best = -1;
  int least_difficulty = kUnreachable;
  for (const int ef : gft_conn[goal].add_by) {
    // A goal of this layer got its level from an effect one layer below, so there is at least one
    // candidate.
    if (levels.effect_level(ef) != layer - 1) continue;
    int difficulty = 0;
    for (const int fact : gef_conn[ef].pcs_start) difficulty += levels.fact_level(fact);
    // Difficulty is the sum of the conditions' levels: levels 0 and 2 make 2, which loses to a
    // single condition at level 1.
    if (difficulty < least_difficulty) {
      least_difficulty = difficulty;
      best = ef;
    }
  }
  return best;
}

// No effect is chosen twice: it lies in one layer only, and once chosen it covers all its adds.
void achieve_goals(int layer) {
  const bool traced = gcmd_line.display_info == kShowSelection;
  if (traced) std::printf("\nselecting at step %3d: ", layer - 1);
  for (const int goal : lgoals_at[layer]) {
    // An effect chosen earlier for this layer already adds it.
    if (marks[goal].true_at == layer) continue;
    const int ef = easiest_achiever(goal, layer);
    const EfConn& effect = gef_conn[ef];
    gin_plan_E.push_back(ef);
    if (traced) std::printf("%s\n%23s", op_name(effect.op).c_str(), "");
    for (const int fact : effect.pcs_start) {
      // Conditions of an effect in layer - 1 lie at that level or below, so the list being walked
      // does not grow. Those at level 0 are filed too but need no achiever, as they hold in the
      // state.
      if (marks[fact].true_at != layer && !marks[fact].goal_mark) add_goal(fact);
    }
    for (const int fact : effect.adds_end) touch(fact).true_at = layer;
  }
}

bool is_out_of_reach(int goal) { return !is_numeric_entry(goal) && graph().fact_level(goal) == kUnreachable; }

int extract_1P(std::span<const int> goals, int last_layer) {
  reset_search_info();
  const int top = initialize_goals(goals, last_layer);
  if (top == kUnreachable || std::ranges::any_of(known_iga_list, is_out_of_reach)) return kUnreachable;
  for (int layer = top; layer > 0; --layer) achieve_goals(layer);
  return size_of(gin_plan_E);
}

// Operators that delete few goals of the relaxed plan come first; among equals, the last found.
void collect_H_info() {
  gH.clear();
  for (const int goal : lgoals_at[1]) {
    for (const int ef : gft_conn[goal].add_by) {
      // Takes all applicable adders of these goals, not just the effects chosen for the relaxed
      // plan.
      if (graph().effect_level(ef) == 0) push_unique(gH, gef_conn[ef].op);
    }
  }
  std::ranges::reverse(gH);
  std::ranges::stable_sort(gH, {}, [](int op) {
    return std::ranges::count_if(gef_conn[op].dels_end, [](int fact) { return marks[fact].goal_mark; });
  });
  if (gcmd_line.display_info != kShowHelpful) return;
  std::printf("\ncollected H: ");
  for (const int op : gH) std::printf("%s\n%14s", op_name(op).c_str(), "");
}

void finish_evaluation() {
  ++gevaluated_states;
  if (gcmd_line.display_info == kShowFixpoint) graph().print_fixpoint_result();
  // Comes last because extraction and printing both read the levels.
  graph().reset_fixpoint();
}

}  // namespace

int get_1P(const State& state, const State& goal) {
  const int value = extract_1P(goal.F, graph().build_fixpoint(state.F, goal.F));
  finish_evaluation();
  return value;
}

int get_1P_and_H(const State& state, const State& goal, int new_goal) {
  const bool lnew_goal = new_goal != -1;
  // With a new goal the graph is built for the full goals, so that one build serves both
  // extractions.
  const int last_layer = graph().build_fixpoint(state.F, lnew_goal ? ggoal_state.F : goal.F);
  int value = extract_1P(goal.F, last_layer);
  if (value != kUnreachable) {
    // Must precede the second extraction, which overwrites the goal lists and marks that it reads.
    collect_H_info();
    // The second extraction leaves its plan in `gin_plan_E` for the caller. Its length is not
    // used; it changes the value only if the full goals are out of reach.
    if (lnew_goal && extract_1P(ggoal_state.F, last_layer) == kUnreachable) value = kUnreachable;
  }
  finish_evaluation();
  return value;
}

void get_A(const State& state) {
  graph().build_first_layer(state.F);
  gA.clear();
  // In layer 0 an effect is present only if all its conditions hold in the state or it has none.
  for (const int ef : graph().effects_in_graph()) gA.push_back(gef_conn[ef].op);
  graph().reset_fixpoint();
}

}  // namespace korvex
