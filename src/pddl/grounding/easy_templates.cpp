// Binds the variables of the easy operators, taking their objects from static facts wherever it can.
#include <optional>

#include "pddl/grounding/addable_atoms.h"
#include "pddl/grounding/atom_table.h"
#include "pddl/grounding/bindings.h"
#include "pddl/grounding/dialect.h"
#include "pddl/grounding/dumps.h"
#include "pddl/grounding/initial_state.h"
#include "pddl/grounding/templates.h"

namespace korvex {
namespace {

bool is_static(const TimedFact& atom) { return gpredicates[atom.fact.predicate].is_static(); }

void replace_var_entries(NormOperator& op, int variable, int replacement) {
  const auto replace_in = [&](std::vector<TimedFact>& atoms) {
    for (TimedFact& atom : atoms) std::ranges::replace(args_of(atom.fact), variable, replacement);
  };
  replace_in(op.preconds.facts);
  for (NormEffect& effect : op.effects) {
    replace_in(effect.adds);
    replace_in(effect.dels);
  }
}

// An equality lets the constant or the earlier variable stand for the other side. Both sides remain
// parameters, so the templates still have to satisfy it.
void set_equalities_aside(NormOperator& op) {
  const auto is_equality = [](const TimedFact& atom) { return atom.fact.predicate < 0; };
  for (const TimedFact& atom : op.preconds.facts) {
    if (!is_equality(atom)) continue;
    const Fact& equality = op.equalities.emplace_back(atom.fact);
    const auto [replaced, replacement] = std::minmax(equality.args[0], equality.args[1]);
    if (equality.predicate == kEqualPredicate && is_variable(replaced)) replace_var_entries(op, replaced, replacement);
  }
  std::erase_if(op.preconds.facts, is_equality);
}

// The first of several equal atoms stays and takes over the moments of the others. The table that
// is returned gives each atom's place.
AtomTable remove_repeated(std::vector<TimedFact>& atoms) {
  AtomTable places;
  std::vector<TimedFact> kept;
  for (const TimedFact& atom : atoms) {
    const int place = places.insert(atom.fact);
    if (place == size_of(kept)) kept.push_back(atom);
    kept[place].when |= atom.when;
  }
  atoms = std::move(kept);
  return places;
}

void cleanup_easy_operator(NormOperator& op) {
  set_equalities_aside(op);
  const AtomTable preconds = remove_repeated(op.preconds.facts);
  for (NormEffect& effect : op.effects) {
    remove_repeated(effect.conditions.facts);
    std::erase_if(effect.conditions.facts, [&](const TimedFact& condition) {
      const int place = preconds.find(condition.fact);
      if (place != AtomTable::kAbsent) op.preconds.facts[place].when |= condition.when;
      return place != AtomTable::kAbsent;
    });
    remove_repeated(effect.adds);
    remove_repeated(effect.dels);
  }
}

// One of the member types serves when the intersection is all of it.
int create_intersected_type(const std::vector<int>& members) {
  require_room(size_of(gtypes), kMaxTypes, "(inferred and intersected) types", "MAX_TYPES");
  const int type = append_type("");
  TypeEntry& entry = gtypes[type];
  entry.intersection = members;
  for (const int object : gtypes[members.front()].consts) {
    if (std::ranges::all_of(members, [&](int member) { return gis_member(object, member); })) entry.add(object);
  }
  for (const int member : members) {
    if (gtypes[member].consts.size() != entry.consts.size()) continue;
    gtypes.pop_back();
    return member;
  }
  return type;
}

int intersected_type(const std::vector<int>& members) {
  const auto known = std::ranges::find(gtypes, members, &TypeEntry::intersection);
  return known == gtypes.end() ? create_intersected_type(members) : static_cast<int>(known - gtypes.begin());
}

// Turns each static unary condition on one of the variables into a restriction of its type.
void fold_unaries_into_types(int first_var, std::vector<int>& var_types, std::vector<TimedFact>& conditions) {
  for (int i = 0; i < size_of(var_types); ++i) {
    std::vector<int> members = {var_types[i]};
    std::erase_if(conditions, [&](const TimedFact& condition) {
      const int type = gpredicates[condition.fact.predicate].type;
      if (type == kNoType || !var_used_in(first_var + i, condition.fact)) return false;
      members.push_back(type);
      return true;
    });
    if (size_of(members) > kMaxTypeIntersections) {
      fail("\nincrease %sMAX_TYPE_INTERSECTIONS (currently %d)\n\n", dialect_prefix(), kMaxTypeIntersections);
    }
    std::ranges::sort(members);
    if (members.size() > 1) var_types[i] = intersected_type(members);
  }
}

bool has_empty_type(const std::vector<int>& types) {
  return std::ranges::any_of(types, [](int type) { return gtypes[type].consts.empty(); });
}

void encode_easy_unaries_as_types() {
  for (NormOperator& op : geasy_operators) {
    fold_unaries_into_types(0, op.var_types, op.preconds.facts);
    for (NormEffect& effect : op.effects) {
      fold_unaries_into_types(size_of(op.var_types), effect.var_types, effect.conditions.facts);
    }
    std::erase_if(op.effects, [](const NormEffect& effect) { return has_empty_type(effect.var_types); });
  }
  std::erase_if(geasy_operators, [](const NormOperator& op) { return has_empty_type(op.var_types); });
}

// Nothing when a numeric condition fails. The static conditions that the binding grounds are known to hold.
std::optional<NormEffect> effect_instance(const NormEffect& effect, Binding binding) {
  NormEffect instance;
  for (const auto& [lifted, when] : effect.conditions.comparisons) {
    Comparison comparison = instantiate_comparison(lifted, binding);
    const std::optional<bool> truth = decided(comparison);
    if (truth == false) return std::nullopt;
    if (!truth) instance.conditions.comparisons.push_back({std::move(comparison), when});
  }
  const auto instances_of = [&](std::vector<TimedFact> atoms) {
    for (TimedFact& atom : atoms) atom.fact = instantiated(atom.fact, binding);
    return atoms;
  };
  instance.conditions.facts = instances_of(effect.conditions.facts);
  std::erase_if(instance.conditions.facts,
                [](const TimedFact& atom) { return is_static(atom) && is_ground(atom.fact); });
  instance.adds = instances_of(effect.adds);
  instance.dels = instances_of(effect.dels);
  for (const NumericEffect& change : effect.numeric_effects) {
    instance.numeric_effects.push_back(instantiate_numeric_effect(change, binding));
  }
  return instance;
}

// The static atoms that mention no variable below `first_var`.
std::vector<Fact> inertia_conditions(const Conjunction& conditions, int first_var) {
  const auto is_outer = [&](int argument) { return is_variable(argument) && decode_variable(argument) < first_var; };
  std::vector<Fact> atoms;
  for (const TimedFact& atom : conditions.facts) {
    if (is_static(atom) && std::ranges::none_of(args_of(atom.fact), is_outer)) atoms.push_back(atom.fact);
  }
  return atoms;
}

void multiply_easy_effect_parameters(NormOperator& op) {
  const int first_var = size_of(op.var_types);
  std::vector<NormEffect> instances;
  for (const NormEffect& effect : op.effects) {
    const std::vector<Fact> atoms = inertia_conditions(effect.conditions, first_var);
    for_each_supported_binding(first_var, effect.var_types, atoms, [&](Binding binding) {
      if (std::optional<NormEffect> instance = effect_instance(effect, binding)) {
        instances.push_back(std::move(*instance));
      }
    });
  }
  std::ranges::reverse(instances);
  op.effects = std::move(instances);
}

// A rule of a derived predicate reads what actions make, with variables that no static atom binds:
// reachability over a graph that actions build reads every pair of nodes. Most such pairs can never
// be joined, and a binding that needs one is left out.
bool needs_unaddable_atom(const NormOperator& op, Binding binding, const AddableAtoms& addable) {
  return std::ranges::any_of(op.preconds.facts, [&](const TimedFact& atom) {
    if (atom.fact.predicate < 0) return false;
    const PredicateEntry& predicate = gpredicates[atom.fact.predicate];
    if (predicate.is_static() || predicate.is_twin()) return false;
    const Fact fact = instantiated(atom.fact, binding);
    return !initially_true(fact) && !addable.can_add(fact);
  });
}

// The atoms that actions make, which the variable's atoms name, narrow its objects; the fewest
// candidates win.
Narrowing narrowing_by_made_atoms(const NormOperator& op, const AddableAtoms& addable) {
  return [&](int var, Binding binding) {
    std::optional<std::vector<int>> fewest;
    for (const TimedFact& atom : op.preconds.facts) {
      if (atom.fact.predicate < 0 || !var_used_in(var, atom.fact)) continue;
      const PredicateEntry& predicate = gpredicates[atom.fact.predicate];
      if (predicate.is_static() || predicate.is_twin()) continue;
      std::optional<std::vector<int>> objects =
          addable.objects_for(instantiated(atom.fact, binding), var, op.var_types[var]);
      if (objects && (!fewest || objects->size() < fewest->size())) fewest = std::move(objects);
    }
    return fewest;
  };
}

void multiply_easy_op_parameters(NormOperator& op, const AddableAtoms* addable) {
  std::vector<Fact> atoms = inertia_conditions(op.preconds, 0);
  append(atoms, op.equalities);
  std::size_t count = 0;
  const auto take = [&](Binding binding) {
    append(op.inst_tables, binding);
    ++count;
  };
  if (addable && op.op->derived_rule) {
    for_each_supported_binding(0, op.var_types, atoms, narrowing_by_made_atoms(op, *addable), [&](Binding binding) {
      if (!needs_unaddable_atom(op, binding, *addable)) take(binding);
    });
  } else {
    for_each_supported_binding(0, op.var_types, atoms, take);
  }
  const std::size_t width = op.var_types.size();
  for (std::size_t i = 0; i < count; ++i) {
    geasy_templates.push_back({&op, Binding(op.inst_tables).subspan(i * width, width)});
  }
  std::erase_if(op.preconds.facts, is_static);
}

// Folding changes the order of the actions, which the strategies of the other tasks depend on.
bool folds_unaries() {
  return !in_numeric_dialect() || (!Brel.negative_preconditions && Brel.domain_class != DomainClass::Reactions);
}

}  // namespace

void build_easy_action_templates() {
  std::ranges::for_each(geasy_operators, cleanup_easy_operator);
  show(Dump::CleanEasyOperators);
  if (folds_unaries()) encode_easy_unaries_as_types();
  show(Dump::EncodedUnaries);
  std::ranges::for_each(geasy_operators, multiply_easy_effect_parameters);
  show(Dump::MultipliedEffects);
  const std::optional<AddableAtoms> addable =
      in_numeric_dialect() && Brel.derived_predicates ? std::optional<AddableAtoms>(std::in_place) : std::nullopt;
  for (NormOperator& op : geasy_operators) multiply_easy_op_parameters(op, addable ? &*addable : nullptr);
  std::ranges::reverse(geasy_templates);
  show(Dump::InertiaFreeOperators);
  show(Dump::EasyTemplates);
}

}  // namespace korvex
