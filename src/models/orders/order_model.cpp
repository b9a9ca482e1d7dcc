// Orders are started on a limited number of stacks, their products are made, and they are shipped.
// What matters is the sequence of shipments, which sequence_search.h finds; sub-searches then only
// have to realise its steps.
#include <algorithm>

#include "models/frame.h"
#include "models/model_schedules.h"
#include "models/models.h"
#include "models/orders/graph_partitioning.h"
#include "models/orders/sequence_search.h"
#include "numfront/metric.h"
#include "numsearch/settings.h"
#include "partition/generic/incremental_planning.h"
#include "partition/task_reading.h"
#include "pddl/domain_queries.h"
#include "pddl/grounding/name_tables.h"
#include "plans/joined_plan.h"
#include "plans/scheduling/dependencies.h"
#include "support/brel.h"
#include "support/options.h"

namespace korvex {
namespace {

using namespace orders;

constexpr NamePattern kOrderType{"OR???"};
constexpr NamePattern kProductType{"P?O????"};
constexpr NamePattern kIncludes{"I???????"};        // (INCLUDES order product)
constexpr NamePattern kFreeStacks{"S???????????"};  // (STACKS-AVAIL count)
constexpr NamePattern kStarted{"?T?R???"};          // (STARTED order)
constexpr NamePattern kMade{"?A?E"};                // (MADE product)
constexpr NamePattern kShipped{"?H?P???"};          // (SHIPPED order)
constexpr NamePattern kDelivered{"D????????"};      // (DELIVERED order product)
constexpr NamePattern kShip{"??????????"};          // SHIP-ORDER
constexpr NamePattern kMake{"M???????????"};        // MAKE-PRODUCT
constexpr NamePattern kStartOnOldStack{"????????????1"};
constexpr NamePattern kStartOnNewStack{"????????????2"};

constexpr int kNoBound = -1;

struct OrderBook {
  Numbering orders;
  Numbering products;
  Inclusions inclusions;
  int bound = kNoBound;                // one more than the orders that may be open at once
  std::vector<double> weight_needing;  // by fact: that of the records with an achiever that needs it
  double total_weight = 0;

  int object_of(StepCode step) const { return (step.kind == StepKind::Make ? products : orders).object(step.number); }
} g1001;

int initial_bound() {
  const std::span<const Fact> stacks = initial_facts(kFreeStacks);
  if (stacks.empty()) return kNoBound;
  const int free_stacks = trailing_number(gconstants[stacks.front().args[0]]).value_or(0);
  return (free_stacks == 0 ? g1001.orders.size() : std::min(free_stacks, g1001.orders.size())) + 1;
}

void constructg1001() {
  g1001.orders = Numbering(kOrderType);
  g1001.products = Numbering(kProductType);
  g1001.inclusions = {g1001.products.size(), std::vector<std::vector<int>>(g1001.orders.size())};
  for (const Fact& fact : initial_facts(kIncludes)) {
    const int order = g1001.orders.index(fact.args[0]);
    const int product = g1001.products.index(fact.args[1]);
    if (order >= 0 && product >= 0) g1001.inclusions.includes[order].push_back(product);
  }
  for (std::vector<int>& products : g1001.inclusions.includes) std::ranges::sort(products);
  g1001.bound = initial_bound();
}

void sum_weights() {
  g1001.weight_needing.resize(grelevant_facts.size());
  for (const dis_ConConn& constraint : dis_gcon_conn) {
    if (constraint.connective != ConKind::AtEnd && constraint.connective != ConKind::Always) continue;
    std::vector<int> needs;
    for (const int achiever : constraint.achievers) {
      for (const int fact : dis_gef_conn[achiever].PC) push_unique(needs, fact);
    }
    for (const int fact : needs) g1001.weight_needing[fact] += constraint.weight;
    g1001.total_weight += constraint.weight;
  }
}

// The weight of the records that do not need the product to be delivered to the order.
double calculate_violation_not(int order, int product) {
  const int predicate = find_predicate(kDelivered);
  const int fact =
      predicate < 0 ? -1 : find_relevant_fact(predicate, {g1001.orders.object(order), g1001.products.object(product)});
  return g1001.total_weight - (fact < 0 ? 0 : g1001.weight_needing[fact]);
}

void sort_goals_by(const Sequence& sequence) {
  std::ranges::stable_sort(saved_dis_gflogic_goal, {},
                           [&](int goal) { return index_of(sequence, g1001.orders.index(ft_arg(goal, 0))); });
}

// Realises each step by a sub-search for the fact that it achieves.
void plan1001(const StepCodes& steps) {
  const int predicates[] = {find_predicate(kStarted), find_predicate(kMade), find_predicate(kShipped)};
  for (const StepCode step : steps) {
    const int goal = find_relevant_fact(predicates[static_cast<int>(step.kind)], {g1001.object_of(step)});
    if (goal >= 0) solve_goal(goal);
  }
}

// Realises the steps without search, where stacks are counted by fluents. False when one fails.
bool plan1001mt(const StepCodes& steps) {
  int open = 0;
  int peak = 0;
  for (const StepCode step : steps) {
    NamePattern action = step.kind == StepKind::Make ? kMake : kShip;
    if (step.kind == StepKind::Start) {
      action = open < peak ? kStartOnOldStack : kStartOnNewStack;
      peak = std::max(peak, ++open);
    }
    if (step.kind == StepKind::Ship) --open;

    int op = 0;
    while (op < size_of(gop_conn) && !(op_arg(op, 0) == g1001.object_of(step) && action(gop_conn[op].name))) ++op;
    if (op == size_of(gop_conn) || !take_step(op)) return false;
  }
  return true;
}

void solve1001pro_wrapper() {
  if (const auto sequence = solve1001pro(g1001.inclusions, g1001.bound, 0)) sort_goals_by(*sequence);
  solve_saved_goals_incrementally();
}

// Tries the steps for the cut graph, and the same sequence with every product. Says whether the
// bound made a cut necessary.
bool solve1001sp_wrapper(int bound, const Progress& start, BestPlan& best) {
  const std::optional<BoundedSteps> found = solve1001sp(g1001.inclusions, calculate_violation_not, bound);
  if (!found) return true;
  const auto try_steps = [&](const StepCodes& steps) {
    start.restore();
    plan1001(steps);
    best.offer_current(cost_so_far());
  };
  try_steps(found->steps);
  if (found->partitioned) try_steps(steps_of(g1001.inclusions, found->sequence));
  return found->partitioned;
}

// Preferences may put a price on each stack, so every bound is tried up to one that needs no cut.
void solve1001qp_wrapper(const Progress& start, BestPlan& best) {
  for (int bound = 2; bound <= g1001.orders.size() + 1; ++bound) {
    if (!solve1001sp_wrapper(bound, start, best)) return;
  }
}

void solve_for_preferences() {
  sum_weights();
  const Progress start = Progress::now();
  BestPlan best;
  if (Brel.constraints) {
    solve1001qp_wrapper(start, best);
  } else {
    solve1001sp_wrapper(g1001.bound, start, best);
  }
  best.progress.restore();
}

// A first plan only shows in which order to make the products. Aiming at those, and not at the
// shipments, keeps orders open for longer, so that more products are made at the same time.
void solve1001t() {
  const std::optional<Sequence> sequence = solve1001pro(g1001.inclusions, g1001.bound, g1001.bound - 1);
  if (!sequence) return;
  dis_red_space = true;
  dis_gcmd_line.optimize = true;
  sort_goals_by(*sequence);
  const Progress start = Progress::now();
  subgoal_inc_planning(0, kLargeBudget);
  const Plan first_plan = esp_solution;

  start.restore();
  bridge_option = BridgeOption::BestFirstOnly;
  for (const PlanStep& step : first_plan) {
    const std::vector<int>& made = first_effect(step.op).A;
    if (kMake(gop_conn[step.op].name) && !made.empty()) solve_goal(made.front());
  }
  subgoal_inc_planning(0, kLargeBudget);
}

// More stacks cost more but save time; the metric decides.
void solve1001mt() {
  const Progress start = Progress::now();
  BestPlan best;
  for (int stacks = 1; stacks <= g1001.orders.size(); ++stacks) {
    start.restore();
    const std::optional<Sequence> sequence = solve1001pro(g1001.inclusions, stacks + 1, stacks);
    if (!sequence || !plan1001mt(steps_of(g1001.inclusions, *sequence))) continue;
    PERT1004(esp_solution);
    const double makespan = std::ranges::max(esp_solution, {}, &PlanStep::end).end();
    best.offer_current(linear_metric_value(dis_ginitial_state, makespan));
  }
  best.progress.restore();
}

}  // namespace

bool has_order_structure(const ParsedTask& task) {
  const auto& predicates = task.gparse_predicates;
  return declares(predicates, kIncludes, {kOrderType, kProductType}) && is_static(task, kIncludes) &&
         declares(predicates, kStarted, {kOrderType}) && declares(predicates, kShipped, {kOrderType}) &&
         declares(predicates, kMade, {kProductType}) && std::ranges::any_of(task.gloaded_ops, kMake, &PlOperator::name);
}

void model1001() {
  constructg1001();
  Brel.planning_technique = PlanningTechnique::BestFirst;
  if (has_preferences_or_constraints()) return solve_for_preferences();
  if (!Brel.durative_actions) return solve1001pro_wrapper();
  return g1001.bound == kNoBound ? solve1001mt() : solve1001t();
}

}  // namespace korvex
