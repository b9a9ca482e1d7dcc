/*
 * Collects, for each symbol, the action effects and timed literals that add an atom of it, and
 * answers whether one of them could add a given atom. A query matches the atom's objects against
 * an adder's target, which fills bound_, and then tests the start conditions under those bindings.
 * The adders point into gstated, so its actions and timed literals must stay in place. Queries are
 * const but write to shared buffers, so one instance cannot serve two threads at once.
 */
#include "pddl/stated/addable_atoms.h"

#include <algorithm>

namespace korvex::stated {

AddableAtoms::AddableAtoms() : by_symbol_(gstated.symbols.size()) {
  for (const Action& action : gstated.actions) {
    for (const Effect& effect : action.effects) {
      for (const Change& change : effect.changes) {
        if (change.kind == ChangeKind::Add)
          by_symbol_[change.target.symbol].push_back({&action, &effect, &change.target});
      }
    }
  }
  for (const TimedLiteral& timed : gstated.timed_literals) {
    if (timed.change.kind == ChangeKind::Add)
      by_symbol_[timed.change.target.symbol].push_back({.target = &timed.change.target});
  }
}

bool AddableAtoms::can_add(int symbol, std::span<const int> objects) const {
  return std::ranges::any_of(by_symbol_[symbol], [&](const Adder& adder) { return can_add(adder, objects); });
}

bool AddableAtoms::can_add(const Adder& adder, std::span<const int> objects) const {
  bound_.clear();
  for (std::size_t place = 0; place < objects.size(); ++place) {
    const int argument = adder.target->args[place];
    const int object = objects[place];
    if (!is_variable(argument)) {
      if (argument != object) return false;
      continue;
    }
    const int variable = decode_variable(argument);
    const auto known = std::ranges::find(bound_, variable, &std::pair<int, int>::first);
    if (known != bound_.end()) {
      // A variable that occurs twice in the target must take one object: a target over (?x ?x)
      // cannot add an atom over 4 and 5.
      if (known->second != object) return false;
      continue;
    }
    if (!gstated.admits(variable, object)) return false;
    bound_.emplace_back(variable, object);
  }
  // A timed literal has no condition to test.
  return adder.action == nullptr ||
         (holds_initially(adder.action->condition[kStart]) && holds_initially(adder.effect->condition[kStart]));
}

// False only where a static atom of the conjunction, with all its arguments bound, is false initially.
bool AddableAtoms::holds_initially(const Formula& condition) const {
  if (condition.kind == Formula::Kind::And) {
    return std::ranges::all_of(condition.parts, [&](const Formula& part) { return holds_initially(part); });
  }
  if (condition.kind != Formula::Kind::Atom || !gstated.symbols[condition.atom.symbol].is_static()) return true;
  scratch_.clear();
  for (const int argument : condition.atom.args) {
    int object = argument;
    if (is_variable(argument)) {
      const auto known = std::ranges::find(bound_, decode_variable(argument), &std::pair<int, int>::first);
      // Some object might still make the atom true, so an open argument cannot rule the adder out.
      if (known == bound_.end()) return true;
      object = known->second;
    }
    scratch_.push_back(object);
  }
  return gstated.initial.find(condition.atom.symbol, scratch_) != TupleTable::kAbsent;
}

}  // namespace korvex::stated
