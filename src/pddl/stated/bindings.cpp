#include "pddl/stated/bindings.h"

#include "support/containers.h"

namespace korvex::stated {
namespace {

using Kind = Formula::Kind;

// The places of a query that hold no object.
constexpr int kAskedPlace = -1;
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
  for (const int argument : head.args) {
    if (is_variable(argument)) objects_[decode_variable(argument)] = kUnbound;
  }
  for (std::size_t i = 0; i < arguments.size(); ++i) {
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
      return (formula.kind == Kind::And) == wanted ? candidates_of_all(formula, wanted, variable)
                                                   : candidates_of_any(formula, wanted, variable);
    case Kind::Not: return candidates(formula.parts[0], !wanted, variable);
    case Kind::Forall:
    case Kind::Exists:
      // Only a witness says something about the body; the other outcome may be vacuous.
      if ((formula.kind == Kind::Exists) != wanted) break;
      return candidates(formula.parts[0], wanted, variable);
    case Kind::Atom: return candidates_of_atom(formula.atom, wanted, variable);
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
    if (fewest && fewest->size() <= 1) break;
  }
  return fewest;
}

Bindings::Candidates Bindings::candidates_of_any(const Formula& junction, bool wanted, int variable) {
  std::vector<int> all;
  for (const Formula& part : junction.parts) {
    const Candidates found = candidates(part, wanted, variable);
    if (!found) return std::nullopt;
    append(all, *found);
  }
  sort_unique(all);
  return all;
}

Bindings::Candidates Bindings::candidates_of_atom(const Pattern& atom, bool wanted, int variable) {
  if (!gstated.symbols[atom.symbol].is_static()) return std::nullopt;
  if (std::ranges::none_of(resolved(atom), is_variable)) {
    const bool holds = gstated.initial.find(atom.symbol, scratch_) != TupleTable::kAbsent;
    return holds == wanted ? std::nullopt : Candidates(std::in_place);
  }
  const int asked = index_of(scratch_, encode_variable(variable));
  if (!wanted || asked < 0) return std::nullopt;

  std::ranges::replace_if(scratch_, is_variable, kOpenPlace);
  scratch_[asked] = kAskedPlace;
  index_for(atom.symbol, scratch_);
  const int query = queries_.find(atom.symbol, scratch_);
  return query == TupleTable::kAbsent ? std::vector<int>() : answers_[query];
}

Bindings::Candidates Bindings::candidates_of_equality(const Pattern& equality, int variable) const {
  const auto [lower, higher] = std::minmax({resolved(equality.args.front()), resolved(equality.args.back())});
  if (lower == encode_variable(variable) && !is_variable(higher)) return std::vector{higher};
  if (!is_variable(lower) && lower != higher) return std::vector<int>();
  return std::nullopt;
}

void Bindings::index_for(int symbol, std::span<const int> query) {
  std::vector<int> key;
  for (const int place : query) key.push_back(std::min(place, 0));
  const int known_shapes = shapes_.size();
  if (shapes_.enter(symbol, key) < known_shapes) return;

  const int asked = index_of(query, kAskedPlace);
  const int first_new = queries_.size();
  for (const int tuple : gstated.symbols[symbol].initial) {
    const std::span<const int> objects = gstated.initial.arguments(tuple);
    if (objects.size() != query.size()) continue;
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = query[i] < 0 ? query[i] : objects[i];
    const int entry = queries_.enter(symbol, key);
    answers_.resize(queries_.size());
    answers_[entry].push_back(objects[asked]);
  }
  for (int entry = first_new; entry < queries_.size(); ++entry) sort_unique(answers_[entry]);
}

}  // namespace korvex::stated
