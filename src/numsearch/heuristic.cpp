/*
 * Measures a state by the length of a relaxed plan and collects the operators worth trying from
 * it. An evaluation builds the relaxed graph up to its fixpoint, extracts a plan, and then lets
 * the drive count or the deadlines turn the result into a dead end. Graphs and plan live in
 * `prepared`, which is built on first use and discarded when records change or operators are
 * hidden. Results beyond the returned number go to globals such as `makespan`, `dis_gH` and
 * `dis_gA`, so they describe the latest call only.
 */
#include "numsearch/heuristic.h"

#include <algorithm>
#include <optional>

#include "numsearch/hooks.h"
#include "numsearch/ranked_successors.h"
#include "numsearch/relaxation/first_layer.h"
#include "numsearch/relaxation/graph_choice.h"
#include "numsearch/relaxation/relaxed_plan.h"
#include "numsearch/search_tables.h"
#include "numsearch/settings.h"
#include "support/brel.h"
#include "support/containers.h"

namespace korvex {
namespace {

// The goal-ordered heuristic evaluates every successor, which only small tasks can afford.
constexpr int kGoalOrderedOperatorLimit = 4000;

// Compared with `ef_predlen`, so any operator of that length counts as a drive.
constexpr int kDriveNameLength = 5;

struct Relaxation {
  explicit Relaxation(int num_ops) : graphs(num_ops) {}

  GraphChoice graphs;
  RelaxedPlan plan;
  std::optional<FirstLayer> first_layer;  // made on first use
};

std::optional<Relaxation> prepared;
// Outlives `prepared`: with 120 operators and 20 hidden, each rebuild covers the first 100.
int num_hidden_ops = 0;

Relaxation& relaxation() {
  if (!prepared) prepared.emplace(size_of(dis_gop_conn) - num_hidden_ops);
  return *prepared;
}

// In a delivery domain, the action that moves a truck. Each one takes a unit of time.
bool is_drive(int op) { return ef_predlen(op) == kDriveNameLength; }

// Both estimates set `makespan`, and say whether the deadlines can still be met.
bool estimate_drives() {
  // Drives already on the path count too: 3 there and 2 in the relaxed plan make 5, which fails
  // when `dead` is 4.
  makespan =
      static_cast<float>(std::ranges::count_if(dis_ops, is_drive) + std::ranges::count_if(relax_lused_O, is_drive));
  return makespan <= static_cast<float>(dead);
}

// A deadline matters only while its fact is a current goal, and arriving exactly on time is
// enough.
bool estimate_makespan(const RelaxedTimes& times) {
  makespan = times.path_end();
  for (const int goal : dis_gflogic_goal) makespan = std::max(makespan, times.time_of(goal));
  return std::ranges::none_of(within_deadlines, [&](const Deadline& deadline) {
    return times.time_of(deadline.fact) > deadline.time && contains(dis_gflogic_goal, deadline.fact);
  });
}

// The length of the relaxed plan, if there is one and it meets the deadlines.
int relaxed_plan_length(RelaxedGraph& graph, const dis_State& state) {
  ++dis_gevaluated_states;
  if (!graph.dis_build_fixpoint(state)) {
    makespan = kUnknownMakespan;
    return kDeadEnd;
  }
  // The extraction has to come before the drive estimate, which reads the plan's operators.
  const int length = relaxation().plan.dis_extract_1P(graph);
  if (counts_drives() && !estimate_drives()) return kDeadEnd;
  if (in_temporal_mode() && !estimate_makespan(graph.times())) return kDeadEnd;
  return length;
}

// With fluents or time, the facts alone do not settle the first layer, so the graph builds it for
// this state. Otherwise a table made once from the network answers from the facts.
std::span<const int> first_triggers(const dis_State& state) {
  Relaxation& tables = relaxation();
  RelaxedGraph& graph = tables.graphs.whole();
  if (!dis_gfl_conn.empty() || in_temporal_mode()) {
    graph.build_first_layer(state);
    return graph.first_triggers();
  }
  if (!tables.first_layer) tables.first_layer.emplace(graph.network());
  return tables.first_layer->triggers_in(state.F);
}

int symmetry_value(const dis_State& state) {
  return dis_gflogic_goal.empty() ? 0 : symmetry_hooks.symm_constraint_eval(state, dis_gflogic_goal.back());
}

bool uses_goal_ordered_heuristic() {
  return Brel.domain_class == DomainClass::ConstrainedPipelines && model_hooks.evaluate_combine_qet &&
         size_of(dis_gop_conn) < kGoalOrderedOperatorLimit;
}

}  // namespace

// Where reach decides, one graph answers for all facts, and only reachable facts with a deadline
// get an evaluation of their own. Ten facts, two of them with deadlines, take at most three
// evaluations. Otherwise each fact is evaluated alone.
std::vector<bool> reachable_as_goals(const dis_State& state, std::span<const int> facts) {
  dis_gflogic_goal.clear();
  std::vector<bool> reachable(facts.size(), true);
  // The relaxed graph grows the same whatever its goals, so that only these look at more than
  // whether it reaches them: the symmetry control, the drives of the relaxed plan, and deadlines.
  const bool by_reach_alone = !SymmLagrangian && !counts_drives();
  std::vector<bool> has_deadline(dis_gft_conn.size());
  if (in_temporal_mode()) {
    for (const Deadline& deadline : within_deadlines) has_deadline[deadline.fact] = true;
  }
  if (by_reach_alone) {
    ++dis_gevaluated_states;
    RelaxedGraph& graph = relaxation().graphs.whole();
    const bool other_goals_hold = graph.build_whole_fixpoint(state);
    for (size_t i = 0; i < facts.size(); ++i) {
      reachable[i] = other_goals_hold && graph.fact_level(facts[i]) != RelaxedGraph::kUnreached;
    }
  }
  for (size_t i = 0; i < facts.size(); ++i) {
    if (!reachable[i] || (by_reach_alone && !has_deadline[facts[i]])) continue;
    dis_gflogic_goal = {facts[i]};
    reachable[i] = dis_get_1P(state) != kDeadEnd;
  }
  return reachable;
}

bool counts_drives() { return Brel.domain_class == DomainClass::Deliveries && !Brel.durative_actions; }

int dis_get_1P(const dis_State& state) {
  return SymmLagrangian ? symmetry_value(state) : relaxed_plan_length(relaxation().graphs.for_current_goals(), state);
}

// Does not consult `SymmLagrangian`, unlike `dis_get_1P`. On the relaxed-plan path, a dead end
// leaves `dis_gH` empty.
int dis_get_1P_and_H(const dis_State& state) {
  if (uses_goal_ordered_heuristic()) {
    const int value = model_hooks.evaluate_combine_qet(state);
    rank_successors(state, model_hooks.evaluate_combine_qet);
    return value;
  }
  const int length = relaxed_plan_length(relaxation().graphs.for_current_goals(), state);
  dis_gH.clear();
  if (length != kDeadEnd) relaxation().plan.dis_collect_H_info();
  return length;
}

int dis_get_1P_and_A(const dis_State& state) {
  dis_collect_A_info(state);
  return dis_get_1P(state);
}

// The candidates come from the whole graph, whatever the current goals, and the symmetry control
// thins them out afterwards.
void dis_collect_A_info(const dis_State& state) {
  relaxation().plan.collect_applicable(relaxation().graphs.whole().network(), first_triggers(state));
  if (SymmLagrangian) symmetry_hooks.symm_op_constrained(dis_gA);
}

void dis_prepare_search() {
  search_tables();
  relaxation();
}

// References obtained from `relaxation()` or `search_tables()` must not be used after this.
void dis_records_changed() {
  prepared.reset();
  drop_search_tables();
}

// The count replaces the previous one, so 0 brings all operators back.
void dis_hide_last_operators(int count) {
  num_hidden_ops = count;
  prepared.reset();
}

}  // namespace korvex
