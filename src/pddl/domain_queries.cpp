/*
 * Answers structural questions about a parsed domain by walking its formula trees and matching
 * names against patterns. One recursive search serves preconditions and effects alike, and the
 * tests for moving and static predicates combine its answers for adds and deletes over the
 * operators. Nothing is stored or changed.
 */
#include "pddl/domain_queries.h"

#include <algorithm>

namespace korvex {
namespace {

// Whether an effect has a literal or numeric effect of this kind on such a name.
bool has_leaf(const PlNode& effect, Connective kind, NamePattern name) {
  // The kind keeps signs apart: in And(p, Not q) a search for atoms finds p but not q, and a
  // search for negations finds only q. A When is searched in its effect alone, so its condition
  // never counts as an add.
  switch (effect.connective) {
    case Connective::Atom: return kind == Connective::Atom && name(effect.atom.front());
    case Connective::Not: return kind == Connective::Not && has_leaf(effect.son(), Connective::Atom, name);
    case Connective::Nef: return kind == Connective::Nef && name(effect.lh().atom.front());
    case Connective::When: return has_leaf(effect.effect(), kind, name);
    default: return std::ranges::any_of(effect.sons, [&](const PlNode& son) { return has_leaf(son, kind, name); });
  }
}

bool is_conjunction_of_atoms(const PlNode& formula) {
  return formula.is(Connective::Atom) || formula.is(Connective::True) ||
         (formula.is(Connective::And) && std::ranges::all_of(formula.sons, is_conjunction_of_atoms));
}

}  // namespace

bool declares(std::span<const Declaration> declarations, NamePattern name, std::initializer_list<NamePattern> types) {
  const auto fits = [](NamePattern type, const TypedName& argument) { return type(argument.type_name()); };
  // The lengths must agree as well, so an empty type list fits only declarations without
  // arguments.
  return std::ranges::any_of(declarations, [&](const Declaration& declaration) {
    return name(declaration.name) && std::ranges::equal(types, declaration.args, fits);
  });
}

const PlOperator* find_action(const ParsedTask& task, NamePattern name, int parameters) {
  for (const PlOperator& op : task.gloaded_ops) {
    if (op.kind == OperatorKind::Action && op.number_of_real_params == parameters && name(op.name)) return &op;
  }
  return nullptr;
}

// One occurrence is enough, even in a single branch of a disjunction.
bool needs(const PlOperator& action, NamePattern predicate) {
  return has_leaf(action.preconds, Connective::Atom, predicate);
}

bool adds(const PlOperator& action, NamePattern predicate) {
  return has_leaf(action.effects, Connective::Atom, predicate);
}

bool deletes(const PlOperator& action, NamePattern predicate) {
  return has_leaf(action.effects, Connective::Not, predicate);
}

bool changes(const PlOperator& action, NamePattern function) {
  return has_leaf(action.effects, Connective::Nef, function);
}

// Both must occur in the same operator, but their arguments and conditions are not compared.
bool has_move(const ParsedTask& task, NamePattern predicate) {
  return std::ranges::any_of(task.gloaded_ops,
                             [&](const PlOperator& op) { return deletes(op, predicate) && adds(op, predicate); });
}

bool is_static(const ParsedTask& task, NamePattern predicate) {
  return std::ranges::none_of(task.gloaded_ops,
                              [&](const PlOperator& op) { return deletes(op, predicate) || adds(op, predicate); });
}

// A goal that is simply True counts as plain, and conjunctions may be nested.
bool has_plain_goal(const ParsedTask& task) { return is_conjunction_of_atoms(task.gorig_goal_facts); }

bool has_timed_literals(const ParsedTask& task) { return !task.gtils.empty(); }

}  // namespace korvex
