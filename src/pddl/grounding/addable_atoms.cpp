/*
 * The constructor files every positive effect literal under its predicate, and the queries start
 * from those lists. `can_add` matches one atom against such an effect and checks the static atoms
 * that the match grounds; `list_possible_atoms` filters instantiated effects by the same test, and
 * `objects_for` reads the lists through an index for each pattern shape. Lists and indexes are
 * made on first request and then kept, so later changes to the initial facts do not reach them.
 * The adders point into `goperators`, which must not be altered while this object is in use.
 */
#include "pddl/grounding/addable_atoms.h"

#include <algorithm>
#include <ranges>

#include "pddl/grounding/bindings.h"
#include "pddl/grounding/expression.h"
#include "pddl/grounding/initial_state.h"

namespace korvex {
namespace {

bool is_static_atom(const WffNode& conjunct) {
  return conjunct.is(Connective::Atom) && conjunct.fact.predicate >= 0 &&
         gpredicates[conjunct.fact.predicate].is_static();
}

// A static atom that the binding grounds and that does not hold initially.
bool rules_out(const WffNode& conjunct, Binding binding) {
  if (!is_static_atom(conjunct)) return false;
  const Fact fact = instantiated(conjunct.fact, binding);
  // An atom that still has an unbound variable decides nothing, so it does not rule the adder out.
  return is_ground(fact) && !initially_true(fact);
}

}  // namespace

AddableAtoms::AddableAtoms() : by_predicate_(gpredicates.size()), possible_(gpredicates.size()) {
  for (const Operator& op : goperators) {
    for (const Effect& effect : op.effects) {
      for (const Literal& literal : effect.effects) {
        if (!literal.negated) by_predicate_[literal.fact.predicate].push_back({&op, &effect, &literal.fact});
      }
    }
  }
}

bool AddableAtoms::can_add(const Fact& atom) const {
  return std::ranges::any_of(by_predicate_[atom.predicate], [&](const Adder& adder) { return can_add(adder, atom); });
}

bool AddableAtoms::can_add(const Adder& adder, const Fact& atom) const {
  const std::vector<Variable>& outer = adder.op->vars;
  const std::vector<Variable>& inner = adder.effect->vars;
  Arguments binding;
  // With more variables than the array has room for, nothing is checked and the answer is a
  // cautious yes: a needless yes costs time, but a wrong no would lose an atom that can hold.
  if (outer.size() + inner.size() > binding.size()) return true;
  binding.fill(kUnbound);
  for (int place = 0; place < arity_of(atom); ++place) {
    const int argument = adder.add->args[place];
    const int object = atom.args[place];
    if (!is_variable(argument)) {
      if (argument != object) return false;
      continue;
    }
    const int var = decode_variable(argument);
    // A variable that occurs twice needs the same object both times: for an added (p ?x ?x), the
    // atom (p a b) binds ?x to a and fails at b.
    if (binding[var] != kUnbound && binding[var] != object) return false;
    // The effect's variables are numbered on from the operator's: after two outer variables,
    // variable 3 is `inner[1]`.
    const int type = var < size_of(outer) ? outer[var].type : inner[var - size_of(outer)].type;
    if (!gis_member(object, type)) return false;
    binding[var] = object;
  }
  const Binding bound(binding.data(), outer.size() + inner.size());
  // Each conjunct is judged alone, so the answer can be yes even if no single binding satisfies
  // all of them together.
  for (const WffNode* condition : {&adder.op->preconds, &adder.effect->conditions}) {
    for (const WffNode& conjunct : conjuncts_of(*condition)) {
      if (rules_out(conjunct, bound)) return false;
    }
  }
  return true;
}

const std::vector<Fact>* AddableAtoms::possible_atoms(int predicate) const {
  // The outer optional says whether the predicate was tried, the inner one whether a list came
  // out, so a refusal is remembered too.
  std::optional<std::optional<std::vector<Fact>>>& known = possible_[predicate];
  if (!known) known = list_possible_atoms(predicate);
  return *known ? &**known : nullptr;
}

// Each adder runs through the bindings of its parameters that its static atoms support. That is
// not done where the bindings of its types alone outnumber the predicate's tuples of objects.
std::optional<std::vector<Fact>> AddableAtoms::list_possible_atoms(int predicate) const {
  double tuples = 1;
  for (const int type : gpredicates[predicate].args_type) tuples *= static_cast<double>(gtypes[type].consts.size());
  double bindings = 0;
  for (const Adder& adder : by_predicate_[predicate]) {
    double product = 1;
    for (const Variable& var : adder.op->vars) product *= static_cast<double>(gtypes[var.type].consts.size());
    bindings += product;
  }
  // An adder with three parameters of ten objects each counts 1000 bindings, more than the 100
  // tuples of a predicate with two such places, so there is no list.
  if (bindings > tuples) return std::nullopt;

  std::vector<Fact> atoms = ginitial_predicate[predicate];
  for (const Adder& adder : by_predicate_[predicate]) {
    const Operator& op = *adder.op;
    const int num_vars = size_of(op.vars);
    const auto is_inner = [&](int argument) { return is_variable(argument) && decode_variable(argument) >= num_vars; };
    // Only the operator's own variables are enumerated below, so a variable of the effect would
    // stay unbound in the atom.
    if (op.derived_rule || std::ranges::any_of(args_of(*adder.add), is_inner)) return std::nullopt;
    std::vector<int> types;
    for (const Variable& var : op.vars) types.push_back(var.type);
    std::vector<Fact> supports;
    for (const WffNode& conjunct : conjuncts_of(op.preconds)) {
      if (is_static_atom(conjunct)) supports.push_back(conjunct.fact);
    }
    for_each_supported_binding(0, types, supports, [&](Binding binding) {
      const Fact atom = instantiated(*adder.add, binding);
      // The supports come from the precondition alone; `can_add` also checks the static atoms of
      // the effect's condition, as far as the atom's arguments bind them.
      if (can_add(adder, atom)) atoms.push_back(atom);
    });
  }
  return atoms;
}

const AddableAtoms::Projection& AddableAtoms::projection_for(const Fact& pattern) const {
  std::uint64_t places = 0;
  // Each place with a constant sets a bit: (p ?x b ?y) gives binary 010, which is 2. With the
  // predicate above these bits, patterns of one shape share a projection whatever their constants
  // are.
  for (const int argument : args_of(pattern)) places = 2 * places + !is_variable(argument);
  const auto [entry, is_new] = projections_.try_emplace(std::uint64_t(pattern.predicate) << kMaxArity | places);
  Projection& projection = entry->second;
  if (!is_new) return projection;
  const std::vector<Fact>& atoms = *possible_atoms(pattern.predicate);
  std::vector<int> key;
  for (int i = 0; i < size_of(atoms); ++i) {
    key.clear();
    for (int place = 0; place < arity_of(pattern); ++place) {
      if (!is_variable(pattern.args[place])) key.push_back(atoms[i].args[place]);
    }
    const int number = projection.keys.insert(pattern.predicate, key);
    // The number is either known or the next free one, so this adds an empty group just when the
    // key is new.
    projection.atoms.resize(projection.keys.size());
    projection.atoms[number].push_back(i);
  }
  return projection;
}

std::optional<std::vector<int>> AddableAtoms::objects_for(const Fact& pattern, int var, int type) const {
  const std::vector<Fact>* atoms = possible_atoms(pattern.predicate);
  if (!atoms) return std::nullopt;
  const Projection& projection = projection_for(pattern);
  std::vector<int> key;
  for (const int argument : args_of(pattern)) {
    if (!is_variable(argument)) key.push_back(argument);
  }
  std::vector<int> objects;
  const int found = projection.keys.find(pattern.predicate, key);
  if (found == AtomTable::kAbsent) return objects;
  const int place = index_of(args_of(pattern), encode_variable(var));
  for (const int i : projection.atoms[found]) {
    const Fact& atom = (*atoms)[i];
    const int object = atom.args[place];
    // All places of the variable must agree, so (p a b) is passed over for ?x in (p ?x ?x). Other
    // variables are not compared.
    const auto agrees = [&](int other) {
      return pattern.args[other] != encode_variable(var) || atom.args[other] == object;
    };
    if (gis_member(object, type) && std::ranges::all_of(std::views::iota(0, arity_of(pattern)), agrees)) {
      objects.push_back(object);
    }
  }
  const std::vector<int>& order = gtypes[type].const_index;
  // Several atoms can yield the same object; sorting restores the type's order and also brings
  // equal objects together, as `unique` needs.
  std::ranges::sort(objects, {}, [&](int object) { return order[object]; });
  objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
  return objects;
}

}  // namespace korvex
