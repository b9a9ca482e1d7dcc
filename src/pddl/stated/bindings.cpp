/*
 * Holds the current object of each variable and works out which objects are worth trying for a
 * quantified one. The search walks down a formula with the truth value that is wanted of it and
 * returns a list that may be too long but must not miss an object, or nothing when the formula
 * does not narrow the choice. Static atoms are answered from an index over the initial state,
 * built when a shape of query first appears, so the initial state must not change afterwards.
 * Atoms that actions make add what their adders allow. Many steps share scratch_, so a resolved
 * pattern lasts only until the next one.
 */
#include "pddl/stated/bindings.h"

#include <utility>

#include "support/containers.h"
#include "support/scoped_value.h"

namespace korvex::stated {
namespace {

using Kind = Formula::Kind;

// The places of a query that hold no object.
constexpr int kAskedPlace = -1;
// Both marks are negative, which lets index_for tell them from objects.
constexpr int kOpenPlace = -2;

}  // namespace

void Bindings::bind(std::span<const int> variables, std::span<const int> objects) {
  for (std::size_t i = 0; i < variables.size(); ++i) objects_[variables[i]] = objects[i];
}

void Bindings::unbind(std::span<const int> variables) {
  for (const int variable : variables) objects_[variable] = kUnbound;
}

bool Bindings::match(const Pattern& head, std::span<const int> arguments) {
  if (head.args.size() != arguments.size()) return false;
  // Objects left by an earlier match would otherwise count as bindings of this one.
  for (const int argument : head.args) {
    if (is_variable(argument)) objects_[decode_variable(argument)] = kUnbound;
  }
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // Resolved anew at each place, because an earlier place may have bound the same variable: a
    // head over (?x ?x) against 3 and 4 binds 3 first and then fails.
    const int place = resolved(head.args[i]);
    if (is_variable(arguments[i]) || place == arguments[i]) continue;
    if (!is_variable(place) || !gstated.admits(decode_variable(place), arguments[i])) return false;
    objects_[decode_variable(place)] = arguments[i];
  }
  return true;
}

std::span<const int> Bindings::resolved(const Pattern& pattern) {
  scratch_.clear();
  for (const int argument : pattern.args) scratch_.push_back(resolved(argument));
  return scratch_;
}

Bindings::Candidates Bindings::candidates(const Formula& formula, bool wanted, int variable) {
  switch (formula.kind) {
    case Kind::And:
    case Kind::Or:
      // A true conjunction and a false disjunction need every part to have the wanted value, so
      // the list of any one part will do. In the other two cases one part is enough, and the lists
      // must be united.
      return (formula.kind == Kind::And) == wanted ? candidates_of_all(formula, wanted, variable)
                                                   : candidates_of_any(formula, wanted, variable);
    case Kind::Not: return candidates(formula.parts[0], !wanted, variable);
    case Kind::Forall:
    case Kind::Exists:
      // Only a witness says something about the body; the other outcome may be vacuous.
      if ((formula.kind == Kind::Exists) != wanted) break;
      return candidates(formula.parts[0], wanted, variable);
    case Kind::Atom: return candidates_of_atom(formula.atom, wanted, variable);
    // An inequality rules out a single object at most, which is not worth a list.
    case Kind::Equal: return wanted ? candidates_of_equality(formula.atom, variable) : std::nullopt;
    case Kind::Compare: break;
  }
  return std::nullopt;
}

Bindings::Candidates Bindings::candidates_of_all(const Formula& junction, bool wanted, int variable) {
  Candidates fewest;
  for (const Formula& part : junction.parts) {
    Candidates found = candidates(part, wanted, variable);
    if (found && (!fewest || found->size() < fewest->size())) fewest = std::move(found);
    // No later part could shorten the list enough to matter.
    if (fewest && fewest->size() <= 1) break;
  }
  return fewest;
}

Bindings::Candidates Bindings::candidates_of_any(const Formula& junction, bool wanted, int variable) {
  std::vector<int> all;
  for (const Formula& part : junction.parts) {
    const Candidates found = candidates(part, wanted, variable);
    // A part that any object may satisfy leaves the whole junction open.
    if (!found) return std::nullopt;
    append(all, *found);
  }
  sort_unique(all);
  return all;
}

Bindings::Candidates Bindings::candidates_of_atom(const Pattern& atom, bool wanted, int variable) {
  const Symbol& symbol = gstated.symbols[atom.symbol];
  if (!symbol.is_static()) {
    return wanted && !symbol.is_derived() && !reads_adders_ ? candidates_of_made(atom, variable) : std::nullopt;
  }
  if (std::ranges::none_of(resolved(atom), is_variable)) {
    const bool holds = gstated.initial.find(atom.symbol, scratch_) != TupleTable::kAbsent;
    // With no variable left, the atom either has the wanted value and says nothing about the
    // variable, or lacks it, and then no object will do.
    return holds == wanted ? std::nullopt : Candidates(std::in_place);
  }
  // If the variable occurs twice, the first place is asked and the other becomes an open place,
  // which can only lengthen the list.
  const int asked = index_of(scratch_, encode_variable(variable));
  if (!wanted || asked < 0) return std::nullopt;
  return candidates_of_initial(atom.symbol, scratch_, asked);
}

// Turns the resolved arguments into the query.
std::vector<int> Bindings::candidates_of_initial(int symbol, std::vector<int>& query, int asked) {
  std::ranges::replace_if(query, is_variable, kOpenPlace);
  // The asked place held a variable and was just marked open with the others, so its own mark has
  // to come second.
  query[asked] = kAskedPlace;
  index_for(symbol, query);
  const int found = queries_.find(symbol, query);
  return found == TupleTable::kAbsent ? std::vector<int>() : answers_[found];
}

// An atom that actions make holds where it holds initially, or where an action adds it; what an
// action's start condition allows of the variable that the asked place takes is in the second set.
Bindings::Candidates Bindings::candidates_of_made(const Pattern& atom, int variable) {
  // A copy, because trying the adders resolves other patterns into scratch_.
  std::vector<int> arguments(resolved(atom).begin(), resolved(atom).end());
  const int asked = index_of(arguments, encode_variable(variable));
  if (asked < 0) return std::nullopt;
  std::vector<int> query = arguments;
  std::vector<int> all = candidates_of_initial(atom.symbol, query, asked);
  // While this is set, candidates_of_atom does not come back here for the atoms in an adder's
  // condition, so actions that feed each other cause no endless recursion.
  const ScopedValue reading(reads_adders_, true);
  for (const AddableAtoms::Adder& adder : addable_.adders(atom.symbol)) {
    const Candidates found = candidates_of_adder(adder, arguments, asked);
    if (!found) return std::nullopt;
    append(all, *found);
  }
  sort_unique(all);
  return all;
}

Bindings::Candidates Bindings::candidates_of_adder(const AddableAtoms::Adder& adder, std::span<const int> arguments,
                                                   int asked) {
  const std::vector<int>& target = adder.target->args;
  if (!adder.action) {
    for (std::size_t place = 0; place < arguments.size(); ++place) {
      if (!is_variable(arguments[place]) && arguments[place] != target[place]) return std::vector<int>();
    }
    return std::vector{target[asked]};
  }
  // The adder's variables are its own, so binding them leaves those of the formula alone.
  std::vector<int> variables = adder.action->parameters;
  append(variables, adder.action->locals);
  append(variables, adder.effect->variables);
  std::vector<int> saved;
  // The action may be the one whose formula is being read, with its parameters bound. Their
  // objects are set aside, and each return below goes through restored to put them back.
  for (const int var : variables) saved.push_back(std::exchange(objects_[var], kUnbound));
  const auto restored = [&](Candidates candidates) {
    for (std::size_t i = 0; i < variables.size(); ++i) objects_[variables[i]] = saved[i];
    return candidates;
  };

  for (std::size_t place = 0; place < arguments.size(); ++place) {
    const int object = arguments[place];
    if (is_variable(object) || static_cast<int>(place) == asked) continue;
    const int taker = resolved(target[place]);
    if (taker == object) continue;
    if (!is_variable(taker) || !gstated.admits(decode_variable(taker), object)) return restored(std::vector<int>());
    objects_[decode_variable(taker)] = object;
  }
  const int taken = resolved(target[asked]);
  // The asked place is a constant or repeats a variable bound by another place: a target over (?a
  // ?a) asked for (7 ?x) gives just 7.
  if (!is_variable(taken)) return restored(std::vector{taken});
  const int var = decode_variable(taken);
  Candidates found = candidates(adder.action->condition[kStart], true, var);
  Candidates more = candidates(adder.effect->condition[kStart], true, var);
  // Both conditions must hold for the effect to happen, so either list is enough and the shorter
  // one is kept.
  if (!found || (more && more->size() < found->size())) found = std::move(more);
  if (found) std::erase_if(*found, [&](int object) { return !gstated.admits(var, object); });
  return restored(std::move(found));
}

Bindings::Candidates Bindings::candidates_of_equality(const Pattern& equality, int variable) const {
  // The two tests below rely on encoded variables sorting before objects.
  const auto [lower, higher] = std::minmax({resolved(equality.args.front()), resolved(equality.args.back())});
  if (lower == encode_variable(variable) && !is_variable(higher)) return std::vector{higher};
  if (!is_variable(lower) && lower != higher) return std::vector<int>();
  return std::nullopt;
}

void Bindings::index_for(int symbol, std::span<const int> query) {
  std::vector<int> key;
  // Objects become 0 and the marks stay, so the query (7, asked, open) has the shape (0, -1, -2),
  // shared by all queries that differ only in their objects.
  for (const int place : query) key.push_back(std::min(place, 0));
  const int known_shapes = shapes_.size();
  if (shapes_.enter(symbol, key) < known_shapes) return;

  const int asked = index_of(query, kAskedPlace);
  const int first_new = queries_.size();
  for (const int tuple : gstated.symbols[symbol].initial) {
    const std::span<const int> objects = gstated.initial.arguments(tuple);
    if (objects.size() != query.size()) continue;
    // For that shape the tuple (7, 3, 9) is filed under (7, -1, -2) with the answer 3.
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = query[i] < 0 ? query[i] : objects[i];
    const int entry = queries_.enter(symbol, key);
    answers_.resize(queries_.size());
    answers_[entry].push_back(objects[asked]);
  }
  // Tuples that differ only at open places, such as (7, 3, 9) and (7, 3, 8), file the same answer
  // twice.
  for (int entry = first_new; entry < queries_.size(); ++entry) sort_unique(answers_[entry]);
}

}  // namespace korvex::stated
