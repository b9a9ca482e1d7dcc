/*
 * Builds the numeric side of the grounded actions: entries for durations, effects, conditions and
 * the metric, then a duration and a cost for each action, measured in the initial state.
 * `add_composite_vars` runs these steps in a fixed order, because later ones read what earlier
 * ones store in `gef_conn` and `goptimization_exp`. The initial fluents have to be registered
 * before it. `make_numgoal_state` adds the numeric goals, and `set_cost_and_time_coeffs` reads the
 * weights of time and cost off the finished entries.
 */
#include "frontend/numeric/numeric_setup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "frontend/numeric/composite_vars.h"
#include "frontend/numeric/initial_fluents.h"
#include "frontend/numeric/timed_parts.h"
#include "frontend/reduction.h"
#include "frontend/state.h"
#include "support/brel.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

constexpr float kLeastCost = 0.1F;
constexpr int kMaxEffectsOfAction = 50;

// Goal actions have no parsed operator.
template <class Step>
void for_each_parsed_action(const Step& step) {
  for (EfConn& effect : gef_conn) {
    const OpConn& op = gop_conn[effect.op];
    // The scope is built afresh in each pass, so the passes for effects and conditions see the
    // `duration_var` that the first pass stored.
    if (const PlOperator* parsed = unreduced_operator(op.name)) step(effect, {parsed, op.args, effect.duration_var});
  }
}

void add_duration_to_comp_vars(EfConn& effect, const ActionScope& action) {
  const std::vector<DurationConstraint>& limits = action.op->duration;
  if (limits.empty()) return;
  // Exactly one constraint, an equality, is accepted. An action without any keeps its
  // `duration_var` as it was.
  if (limits.size() > 1 || limits.front().comp != Comparator::Equal) {
    fail("\n\nDuration inequalities are not supported by this version\n\n");
  }
  effect.duration_var = index_in_cvars_of_expression(limits.front().value, action);
}

void add_metric_to_comp_vars() {
  if (!gparsed.gparse_metric) return;
  const bool maximized = gparsed.gparse_optimization == "MAXIMIZE";
  Brel.maximize |= maximized;
  // The empty scope means that names in the metric are looked up among the objects alone.
  const int expression = index_in_cvars_of_expression(*gparsed.gparse_metric, {});
  goptimization_exp = index_of_operation(maximized ? NumOp::Maximize : NumOp::Minimize, expression, kNoOperand);
}

void calc_duration_of_actions() {
  Brel.min_action_time = Brel.durative ? std::numeric_limits<float>::max() : 1;
  for (EfConn& effect : gef_conn) {
    const float stated = effect.duration_var == -1 ? 0 : round_duration(gcomp_var_value[effect.duration_var]);
    // A stated 0.0002 rounds to 0 and is lifted to `kMinDuration`, so a durative task has no
    // action of zero length. Without durative actions each one takes 1.
    effect.duration = Brel.durative ? std::max(kMinDuration, stated) : 1;
    Brel.min_action_time = std::min(Brel.min_action_time, effect.duration);
  }
}

// The composite variables of the effects at an action's end, which alone count towards its cost.
std::vector<int> numeric_effects_of(const EfConn& effect) {
  std::vector<int> vars;
  for (const int entry : effect.adds_end) {
    if (is_numeric_entry(entry)) vars.push_back(-entry);
  }
  // Exactly 50 effects still pass; 51 end the run.
  if (size_of(vars) > kMaxEffectsOfAction) fail("\n Increase MAX_FUNCTIONS");
  return vars;
}

// The first action that changes a fluent is listed by the kind of its effect. Later ones are
// listed only when `after` shows a change of at least 1.
void note_change(int ef, const CompositeNumVar& change, const std::vector<float>& after) {
  const int var = change.first_op;
  CompositeNumVar& fluent = gcomp_var[var];
  if (fluent.increased_by.empty() && fluent.decreased_by.empty()) {
    // An assignment can move the fluent either way, so it enters both lists. An increase by 5 that
    // comes first is listed here and once more by the test of the difference below.
    if (change.op != NumOp::Decrease && change.op != NumOp::ScaleDown) fluent.increased_by.push_back(ef);
    if (change.op != NumOp::Increase && change.op != NumOp::ScaleUp) fluent.decreased_by.push_back(ef);
  }
  if (var > size_of(gfullnum_initial)) std::printf("\n Warning calc_cost ");
  const float difference = after[var] - gcomp_var_value[var];
  if (std::abs(difference) >= 1) (difference < 0 ? fluent.decreased_by : fluent.increased_by).push_back(ef);
}

// By how much the effects change the metric in the initial state. They stay applied to `values`.
float metric_change(const std::vector<int>& effects, std::vector<float>& values) {
  if (effects.empty()) return 0;
  // Effects are applied one after another, so a later one sees the results of those before it.
  for (const int var : effects) eval_comp_var(var, values);
  return eval_comp_var(goptimization_exp, values) - gcomp_var_value[goptimization_exp];
}

void calc_cost_of_actions() {
  std::vector<float> values = gcomp_var_value;
  bool all_small = true;
  for (int ef = 0; ef < size_of(gef_conn); ++ef) {
    const std::vector<int> effects = numeric_effects_of(gef_conn[ef]);
    float cost = goptimization_exp == -1 ? 1 : metric_change(effects, values);
    if (Brel.maximize && cost > 0) cost = -cost;
    // A cost of 0.05, or of 0 for an action without numeric effects, is raised to 0.1. Negative
    // costs stay as they are.
    const bool is_small = cost >= 0 && cost <= kLeastCost;
    gef_conn[ef].cost = is_small ? kLeastCost : cost;
    all_small &= is_small;

    for (const int var : effects) note_change(ef, gcomp_var[var], values);
    // Undoes the effects so that the next action starts from the initial state again. It must
    // follow `note_change`, which compares the changed values with the initial ones.
    for (const int var : effects) values[gcomp_var[var].first_op] = gcomp_var_value[gcomp_var[var].first_op];
  }
  // If all costs were raised to the same least value, they tell the actions apart no longer, and
  // each is set to 1. Without a metric the costs are 1 already and the loop is not reached, unless
  // there are no actions.
  if (!all_small) return;
  for (EfConn& effect : gef_conn) effect.cost = 1;
}

}  // namespace

void add_composite_vars() {
  // The marks have to be set before any effect is coded, because coding an effect is what clears
  // them.
  mark_all_inertial();
  Brel.durative = gparsed.gnum_das > 0;
  for_each_parsed_action(add_duration_to_comp_vars);
  for_each_parsed_action(add_effects_to_comp_vars);
  for_each_parsed_action(add_preconds_to_comp_vars);
  add_metric_to_comp_vars();
  calc_duration_of_actions();
  calc_cost_of_actions();
}

void make_numgoal_state() {
  // Goals are stored as negated entry numbers. Equal comparisons share an entry, so a repeated
  // goal is added once.
  for (const PlNode& goal : numeric_goals) push_unique(ggoal_state.F, -index_in_cvars_of_expression(goal, {}));
}

void set_cost_and_time_coeffs() {
  const std::vector<int>& uses_of_time = gcomp_var[kTotalTimeVar].affects;
  Brel.weight_time = 0;
  Brel.weight_cost = 1;
  if (uses_of_time.empty()) return;

  Brel.temporal = true;
  Brel.weight_time = 1;
  // Follows the newest use of total time upwards. Minimizing (* 3 (total-time)) finds the product,
  // takes 3 as the weight of time, moves on to the Minimize entry and sets the weight of cost to
  // 0. With a further summand the next entry is a Plus, and cost keeps its weight of 1.
  const CompositeNumVar* term = &gcomp_var[uses_of_time.back()];
  if (term->op == NumOp::Mul) {
    Brel.weight_time = gcomp_var_value[term->first_op == kTotalTimeVar ? term->second_op : term->first_op];
    if (!term->affects.empty()) term = &gcomp_var[term->affects.back()];
  }
  if (term->op == NumOp::Minimize) Brel.weight_cost = 0;
}

}  // namespace korvex
