/*
 * Strips comparisons and numeric effects from the parsed operators and goal, so that facts are
 * what is left to ground. The goal's comparisons move to `numeric_goals`, but those of the
 * operators survive only in the copy that `keep_unreduced_operators` makes, so that must run
 * before `reduce_pddl2_to_pddl1`. Collecting and removing both descend through nested conjunctions
 * and stop at any other connective.
 */
#include "frontend/reduction.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "pddl/parse_tree_printers.h"
#include "support/fatal.h"
#include "support/options.h"

namespace korvex {
namespace {

constexpr int kShowUnreducedTask = 100;

std::vector<PlOperator> gloaded_pl2ops;
// Keys and values point into `gloaded_pl2ops`, which must not change once this map is filled.
std::unordered_map<std::string_view, const PlOperator*> pl2op_of_name;

void collect_conjuncts(const PlNode& node, std::vector<const PlNode*>& conjuncts) {
  if (!node.is(Connective::And)) return conjuncts.push_back(&node);
  for (const PlNode& son : node.sons) collect_conjuncts(son, conjuncts);
}

// Reaches the numeric nodes that lie in conjunctions only.
void reduce_PlNode(PlNode& node) {
  // Only the root can match here, because the erasure below takes numeric sons out before the
  // recursion reaches them.
  if (is_numeric(node)) node = {};
  if (!node.is(Connective::And)) return;
  std::erase_if(node.sons, is_numeric);
  for (PlNode& son : node.sons) reduce_PlNode(son);
}

// The comparisons are copied out first, since the conjuncts point into the tree that
// `reduce_PlNode` then edits.
void reduce_PlGoals(PlNode& goal) {
  for (const PlNode* conjunct : conjuncts_of(goal)) {
    if (is_numeric(*conjunct)) numeric_goals.push_back(*conjunct);
  }
  std::ranges::reverse(numeric_goals);
  reduce_PlNode(goal);
  if (has_node(goal, is_numeric)) fail("\nThe local search takes numeric goals only as members of a conjunction.\n\n");
}

}  // namespace

std::vector<const PlNode*> conjuncts_of(const PlNode& node) {
  std::vector<const PlNode*> conjuncts;
  collect_conjuncts(node, conjuncts);
  return conjuncts;
}

void add_dummy_effects() {
  for (PlOperator& op : gparsed.gloaded_ops) {
    if (std::ranges::any_of(conjuncts_of(op.effects), [](const PlNode* node) { return is_literal(*node); })) continue;
    // A lone effect needs a list to append to: (increase (x) 1) becomes (and (increase (x) 1)
    // (DUMMYPRED)).
    if (!op.effects.is(Connective::And)) op.effects = formula_node(Connective::And, std::move(op.effects));
    op.effects.sons.push_back(atom_node({"DUMMYPRED"}));
  }
}

void keep_unreduced_operators() {
  gloaded_pl2ops = gparsed.gloaded_ops;
  for (const PlOperator& op : gloaded_pl2ops) pl2op_of_name.try_emplace(op.name, &op);
}

const PlOperator* unreduced_operator(std::string_view name) {
  const auto found = pl2op_of_name.find(name);
  return found == pl2op_of_name.end() ? nullptr : found->second;
}

void reduce_pddl2_to_pddl1() {
  if (gcmd_line.display_info == kShowUnreducedTask) {
    print_parsed_task("original problem parsing BEFORE REDUCTION TO PDDL1 is:", "goal state", Dialect::First);
    std::printf("\n\nmetric:");
  }
  if (!gparsed.gloaded_constraints.empty()) {
    fail("\nThe problem has constraints, but the domain does not declare the requirement :constraints.\n\n");
  }
  for (PlOperator& op : gparsed.gloaded_ops) {
    reduce_PlNode(op.preconds);
    reduce_PlNode(op.effects);
  }
  reduce_PlGoals(gparsed.gorig_goal_facts);
}

}  // namespace korvex
