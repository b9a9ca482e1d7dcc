#include "partition/intermediate/taxiing.h"

#include <algorithm>

#include "frontend/connectivity.h"
#include "frontend/effect_views.h"
#include "frontend/reduction.h"
#include "partition/goal_by_goal/joined_plan_repair.h"
#include "partition/intermediate/goal_climbing.h"
#include "partition/intermediate/intermediate_actions.h"
#include "partition/intermediate/simulated_state.h"
#include "partition/intermediate/subspace.h"
#include "partition/whole_task.h"
#include "pddl/domain_queries.h"
#include "plans/joined_plan.h"
#include "support/brel.h"
#include "support/containers.h"
#include "support/scoped_value.h"

namespace korvex {
namespace {

// The fact without arguments that the timeline's wrapper adds and that every vehicle waits for.
constexpr NamePattern kTimelineStarted{"???????????????"};
constexpr int kNoSignal = -1;

bool is_flag(const PlNode& node) { return node.is(Connective::Atom) && node.atom.size() == 1; }
bool is_start_signal(const PlNode& node) { return is_flag(node) && kTimelineStarted(node.atom.front()); }

// (P ?vehicle place), for a named place.
bool is_position(const PlNode& node, std::string_view predicate) {
  return node.is(Connective::Atom) && node.atom.size() == 3 && node.atom[0] == predicate &&
         node.atom[1].starts_with('?') && !node.atom[2].starts_with('?');
}

// It takes the vehicle to another place, and changes a fact about that place alone.
bool moves_and_claims(const PlOperator& action, const std::string& position) {
  const std::vector<const PlNode*> effects = conjuncts_of(action.effects);
  return deletes(action, {position}) && std::ranges::any_of(effects, [&](const PlNode* arrival) {
           return is_position(*arrival, position) && has_node(action.effects, [&](const PlNode& claim) {
                    return claim.is(Connective::Atom) && claim.atom.size() == 2 && claim.atom[1] == arrival->atom[2];
                  });
         });
}

bool is_position_predicate(const ParsedTask& task, const std::string& predicate) {
  const auto applies_at_a_place = [&](const PlOperator& op) {
    return op.params.empty() || has_node(op.preconds, [&](const PlNode& node) { return is_position(node, predicate); });
  };
  return std::ranges::all_of(task.gloaded_ops, applies_at_a_place) &&
         std::ranges::any_of(task.gloaded_ops, [&](const PlOperator& op) { return moves_and_claims(op, predicate); });
}

// The goal is True until the problem has been read.
bool is_lasting_goal(const ParsedTask& task, const PlNode& goal) {
  if (!goal.is(Connective::Atom)) return goal.is(Connective::True);
  return std::ranges::none_of(task.gloaded_ops, [&](const PlOperator& op) { return deletes(op, {goal.atom.front()}); });
}

int find_start_signal() {
  for (const EfConn& effect : gef_conn) {
    if (ef_arity(effect.op) == 0) continue;
    for (const int fact : effect.pcs_start) {
      if (ft_arity(fact) == 0 && kTimelineStarted(ft_predicate_name(fact))) return fact;
    }
  }
  return kNoSignal;
}

// Plans as if the timeline were running. The goal without arguments is its end, which the writer
// reaches by appending it. Gives the start signal.
int IMA_tif_wrapper(State& initial, State& goal) {
  std::erase_if(goal.F, [](int fact) { return ft_arity(fact) == 0; });
  const int signal = find_start_signal();
  if (signal != kNoSignal) push_unique(initial.F, signal);
  return signal;
}

// Timed literals and the timeline's actions happen at times of their own, so no plan may call on them.
// They lose their effects until the next view is installed.
void hide_scheduled_events() {
  const auto is_event = [](int ef) { return ef_arity(ef) == 0 && !gop_conn[ef].is_goal_action(); };
  for (FtConn& fact : gft_conn) std::erase_if(fact.add_by, is_event);
  for (int ef = 0; ef < size_of(gef_conn); ++ef) {
    if (is_event(ef)) release(gef_conn[ef].adds_end, gef_conn[ef].dels_end);
  }
}

bool proposal_reaches_goals(const State& start) {
  SimulatedState state(start);
  for (const PlanStep& step : esp_solution) {
    if (!state.allows(step.op)) return false;
    state.apply(step.op);
  }
  return std::ranges::all_of(saved_ggoal_state.F, [&](int goal) { return state.holds(goal); });
}

void propose_plan(const State& start) {
  const ScopedValue all_achievers(gft_conn);
  hide_scheduled_events();
  init_subspace_actions();
  omita_analysis(start, saved_ggoal_state.F);
  if (!proposal_reaches_goals(start)) climb_to_goals_in_turn(start, saved_ggoal_state.F);
}

}  // namespace

bool has_taxiing_structure(const ParsedTask& task) {
  const auto gives_positions = [&](const Declaration& predicate) {
    return is_position_predicate(task, predicate.name);
  };
  return std::ranges::any_of(task.gparse_predicates, gives_positions) &&
         std::ranges::all_of(conjuncts_of(task.gorig_goal_facts),
                             [&](const PlNode* goal) { return is_lasting_goal(task, *goal); });
}

bool has_taxiing_timeline_structure(const ParsedTask& task) {
  const auto is_wrapper = [](const PlOperator& op) {
    return op.params.empty() && has_node(op.effects, is_start_signal);
  };
  return has_taxiing_structure(task) && std::ranges::any_of(task.gloaded_ops, is_wrapper);
}

void solve_taxiing() {
  State start = saved_ginitial_state;
  const bool has_timeline = Brel.domain_class == DomainClass::TaxiingTimeline;
  const bool goal_holds_at_start =
      std::ranges::all_of(saved_ggoal_state.F, [&](int goal) { return contains(start.F, goal); });
  const int signal = has_timeline ? IMA_tif_wrapper(start, saved_ggoal_state) : kNoSignal;
  propose_plan(start);
  load_vask_gef_conn();

  // The wrapper opens the plan. Without it every step would lack the signal and lie one level too low.
  // A goal that holds from the start is met by the empty plan, which the wrapper and the timeline
  // that it brings along would only lengthen.
  const bool is_met_at_start = esp_solution.empty() && goal_holds_at_start;
  if (signal != kNoSignal && !is_met_at_start && !gft_conn[signal].add_by.empty()) {
    esp_solution.insert(esp_solution.begin(), PlanStep{gft_conn[signal].add_by.back()});
  }
  output_esp_solution();
}

}  // namespace korvex
