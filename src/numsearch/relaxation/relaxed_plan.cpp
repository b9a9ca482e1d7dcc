/*
 * Walks a finished graph from the top layer down and selects effects that meet the bounds and goal
 * facts of the open layer. Their preconditions are posted where they first hold, which is below
 * the open layer, so the goals of a layer are complete when its turn comes. Marks are stamps from
 * one rising counter, so old ones lapse by themselves. The helpful operators are read from what
 * the last extraction left behind, before the graph is built anew.
 */
#include "numsearch/relaxation/relaxed_plan.h"

#include <algorithm>
#include <limits>
#include <ranges>
#include <utility>

#include "numfront/priority.h"
#include "numsearch/heuristic.h"
#include "numsearch/search_tables.h"
#include "support/brel.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

constexpr int kNoEffect = -1;

// Rules and the operators that set constraint markers are never applied, so they are no steps.
bool is_counted(int op) {
  if (Brel.dis_road && priority[op] <= kUncountedPriority) return false;
  const std::vector<int>& effects = dis_gop_conn[op].E;
  return !Brel.derived_predicates || Brel.domain_class == DomainClass::PowerRestoration || effects.empty() ||
         !dis_gef_conn[effects.front()].rule;
}

}  // namespace

RelaxedPlan::RelaxedPlan()
    : fact_marks_(dis_gft_conn.size()), effect_steps_(dis_gef_conn.size()), operator_steps_(dis_gop_conn.size()) {}

int RelaxedPlan::dis_extract_1P(const RelaxedGraph& graph) {
  graph_ = &graph;
  preconditions_ = &search_tables().preconditions;
  extraction_ = ++step_;
  length_ = 0;
  dis_gcost = 0;
  relax_lused_O.clear();
  dis_initialize_goals();
  for (layer_ = graph.top_layer(); layer_ > 0; --layer_) dis_achieve_goals();
  return length_;
}

void RelaxedPlan::dis_initialize_goals() {
  const int num_layers = graph_->top_layer() + 1;
  // There is one list more than the graph has layers, so `goals_at_[1]` exists for
  // `dis_collect_H_info` even when the goals hold at layer 0.
  if (size_of(goals_at_) <= num_layers) goals_at_.resize(num_layers + 1);
  for (int layer = 0; layer <= num_layers; ++layer) goals_at_[layer].clear();
  for (const int fact : dis_gflogic_goal) post_goal(fact);

  subgoals_.start(graph_->fluents(), graph_->top_layer());
  for (const NumericCondition& goal : dis_gfnumeric_goal) {
    if (!subgoals_.post_earliest(goal, num_layers)) fail("\n\nnumeric goal not reached in 1P??\n");
  }
}

void RelaxedPlan::post_goal(int fact) {
  const int level = graph_->fact_level(fact);
  if (level > 0 && std::exchange(fact_marks_[fact].goal, extraction_) != extraction_) goals_at_[level].push_back(fact);
}

void RelaxedPlan::dis_achieve_goals() {
  ++step_;
  // Bounds go first, because the effects selected for them may also add goal facts of this layer,
  // which the next loop then skips.
  for (const int fl : subgoals_.open(layer_)) achieve_bound(fl);
  for (const int fact : goals_at_[layer_]) {
    if (fact_marks_[fact].achieved == step_) continue;
    const int adder = easiest_adder(fact);
    if (adder != kNoEffect && !is_selected(adder)) select(adder);
  }
}

// One assignment that is enough is preferred; otherwise increases are taken, largest first.
void RelaxedPlan::achieve_bound(int fl) {
  const auto is_done = [&] { return subgoals_.bound_of(fl).comp == Comparator::None || subgoals_.is_met_below(fl); };
  if (is_done()) return subgoals_.pass_down(fl);

  for (const FluentUpdate& assign : dis_gfl_conn[fl].AS) {
    // Effects that fired at lower layers count too, because the amount of an update depends on the
    // layer where it is read: an assignment enabled at layer 0 may be enough only from layer 4 on.
    if (!graph_->fires_before(assign.ef, layer_) || !subgoals_.is_met_by(fl, assign)) continue;
    // If it is selected already, then increases have lowered the bound to within its reach since.
    if (is_selected(assign.ef)) return subgoals_.settle(fl);
    return select(assign.ef);
  }

  const FluentLayers& fluents = graph_->fluents();
  if (fluents.value(layer_ - 1, fl) == kUndefined) {
    fail("\n\nall assignerss applied yet goal not fulfilled - undefined below.\n");
  }
  for (const FluentUpdate& increase : dis_gfl_conn[fl].IN) {
    if (!graph_->fires_before(increase.ef, layer_) || is_selected(increase.ef)) continue;
    if (fluents.amount(layer_ - 1, increase) > 0) select(increase.ef);
    // With a bound of at least 10 and a value of 4 below, an increase of 5 leaves a bound of 5,
    // which is still unmet. A further one of 3 leaves 2, which 4 meets, so the loop stops.
    if (is_done()) break;
  }
  subgoals_.pass_down(fl);
}

// Of the adders one layer down, the first whose preconditions have the least sum of levels.
int RelaxedPlan::easiest_adder(int fact) const {
  const int below = layer_ - 1;
  // Unless it waited for a fluent, an adder has a precondition of its own layer.
  const int least_possible = graph_->network().thresholds.has_items() ? 0 : below;
  int best = kNoEffect;
  int best_difficulty = std::numeric_limits<int>::max();
  for (const int ef : dis_gft_conn[fact].A) {
    // The graph gives a fact the layer after its first adders fire, so those at exactly `below`
    // are the ones that brought it.
    if (!graph_->fires_at(ef, below)) continue;
    int difficulty = 0;
    for (const int precondition : (*preconditions_)[ef]) difficulty += graph_->fact_level(precondition);
    if (difficulty >= best_difficulty) continue;
    best = ef;
    best_difficulty = difficulty;
    // With `below` at 3 and no thresholds, precondition levels 3 and 0 sum to 3, which no other
    // adder can undercut.
    if (difficulty == least_possible) break;
  }
  return best;
}

// Expects an effect that is not selected yet, or its cost and increases would count twice. Implied
// effects give their benefits too, but their own preconditions are not posted.
void RelaxedPlan::select(int ef) {
  count_operator(dis_gef_conn[ef].op);
  dis_introduce_benefits_and_enforcements(ef);
  for (const int implied : dis_gef_conn[ef].I) {
    if (!is_selected(implied)) dis_introduce_benefits_and_enforcements(implied);
  }
  dis_introduce_pc_goals(ef);
}

// Suppose the extraction drew stamp 20 and the current step is 23. An operator last used at 23
// changes nothing, one at 21 adds to the length again, and one at 17 is also listed as new to this
// plan. Uncounted operators are listed all the same.
void RelaxedPlan::count_operator(int op) {
  const Stamp last_use = std::exchange(operator_steps_[op], step_);
  if (last_use == step_) return;
  if (last_use < extraction_) relax_lused_O.push_back(op);
  length_ += is_counted(op);
}

void RelaxedPlan::dis_introduce_benefits_and_enforcements(int ef) {
  const dis_EfConn& effect = dis_gef_conn[ef];
  effect_steps_[ef] = step_;
  dis_gcost += effect.cost;
  for (const int fact : effect.A) fact_marks_[fact].achieved = step_;
  subgoals_.benefit_from(effect);
}

void RelaxedPlan::dis_introduce_pc_goals(int ef) {
  for (const int fact : (*preconditions_)[ef]) post_goal(fact);
  for (const NumericCondition& condition : dis_gef_conn[ef].f_PC) {
    if (!subgoals_.post_earliest(condition, layer_)) fail("\n\nnumeric prec not reached in 1P??\n");
  }
}

void RelaxedPlan::list_operator_of(int ef, std::vector<int>& ops) {
  const int op = dis_gef_conn[ef].op;
  // Here the stamp means "already listed", so the caller has to draw a new one first. The next
  // extraction draws a larger one still, so these marks do not disturb its count.
  if (std::exchange(operator_steps_[op], step_) != step_) ops.push_back(op);
}

void RelaxedPlan::dis_collect_H_info() {
  ++step_;
  dis_gH.clear();
  for (const int fact : std::views::reverse(goals_at_[1])) {
    for (const int ef : dis_gft_conn[fact].A) {
      if (graph_->fires_at(ef, 0)) list_operator_of(ef, dis_gH);
    }
  }

  const FluentLayers& fluents = graph_->fluents();
  // These bounds date from before any selected effect lowered them, so each effect of layer 0 that
  // helps is found, not just the selected ones.
  for (const NumericCondition& bound : subgoals_.first_step_bounds()) {
    if (fluents.holds(0, bound)) continue;
    for (const FluentUpdate& assign : dis_gfl_conn[bound.fl].AS) {
      if (!graph_->fires_at(assign.ef, 0)) continue;
      if (dis_number_comparison_holds(bound.comp, fluents.amount(0, assign), bound.c)) {
        list_operator_of(assign.ef, dis_gH);
      }
    }
    if (fluents.value(0, bound.fl) == kUndefined) continue;
    for (const FluentUpdate& increase : dis_gfl_conn[bound.fl].IN) {
      if (graph_->fires_at(increase.ef, 0) && fluents.amount(0, increase) > 0) list_operator_of(increase.ef, dis_gH);
    }
  }
}

void RelaxedPlan::collect_applicable(const Network& network, std::span<const int> triggers) {
  ++step_;
  dis_gA.clear();
  for (const int trigger : triggers) list_operator_of(network.effect_of[trigger], dis_gA);
}

}  // namespace korvex
