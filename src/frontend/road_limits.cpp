#include "frontend/road_limits.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "frontend/reduction.h"
#include "support/brel.h"
#include "support/containers.h"

namespace korvex {
namespace {

// Whether a node of an operator or of the goal passes `test`.
template <class Test>
bool uses(const ParsedTask& task, const Test& test) {
  return has_node(task.gorig_goal_facts, test) || std::ranges::any_of(task.gloaded_ops, [&](const PlOperator& op) {
           return has_node(op.preconds, test) || has_node(op.effects, test);
         });
}

bool has_conditional_effects(const ParsedTask& task) {
  return uses(task, [](const PlNode& node) { return node.is(Connective::When); });
}

// Every search but the local search on the whole task reads the flattened view, which has no numbers.
bool search_minds_numbers() {
  return plans_in_action_graph() && Brel.search_mode == SearchMode::Local && !asks_for_best_first_only();
}

bool is_plain_conjunction(const PlNode& formula) {
  return std::ranges::all_of(conjuncts_of(formula), [](const PlNode* node) {
    return is_literal(*node) || is_numeric(*node) || node->is(Connective::True);
  });
}

// The numeric set-up finds the time of each fact by binding the action's arguments in its literals.
bool can_be_timed(const PlOperator& op) {
  return op.number_of_real_params == size_of(op.params) && is_plain_conjunction(op.preconds) &&
         is_plain_conjunction(op.effects);
}

bool knows_time(const ParsedTask& task) { return task.gnum_das > 0 || !task.gtils.empty(); }

bool is_ground_horn_rule(const PlDP& rule) {
  const auto is_atom = [](const PlNode& node) { return node.is(Connective::Atom) && !node.is_equality(); };
  return rule.params.empty() &&
         (rule.body.is(Connective::And) ? std::ranges::all_of(rule.body.sons, is_atom) : is_atom(rule.body));
}

// A negation becomes a twin fact, which nothing would restore when its derived fact lapses.
bool negates_derived_fact(const ParsedTask& task) {
  std::unordered_set<std::string_view> heads;
  for (const PlDP& rule : task.gloaded_dps) heads.insert(rule.head.front());
  const auto is_derived = [&](const PlNode& node) { return node.is(Connective::Atom) && heads.contains(node.atom[0]); };
  return uses(task, [&](const PlNode& node) { return node.is(Connective::Not) && has_node(node, is_derived); });
}

bool takes_rules(const ParsedTask& task) {
  return !plans_in_action_graph() && std::ranges::all_of(task.gloaded_dps, is_ground_horn_rule) &&
         !negates_derived_fact(task);
}

}  // namespace

bool has_numeric_setup() { return plans_in_action_graph() || Brel.domain_class == DomainClass::Pipelines; }

bool plans_in_action_graph() {
  return Brel.domain_class == DomainClass::Taxiing || Brel.domain_class == DomainClass::TaxiingTimeline ||
         (Brel.domain_class == DomainClass::Pipelines && Brel.timed_initial_literals);
}

bool is_within_first_road(const ParsedTask& task) {
  if (has_conditional_effects(task) || !task.gloaded_preferences.empty()) return false;
  if (!search_minds_numbers() && uses(task, is_numeric)) return false;
  if (!task.gloaded_dps.empty() && !takes_rules(task)) return false;
  return has_numeric_setup() ? std::ranges::all_of(task.gloaded_ops, can_be_timed) : !knows_time(task);
}

}  // namespace korvex
