/*
 * Binds the variables of nested junctions without visiting members that are already settled. For a
 * wide junction, instantiate asks members_that_matter, which groups the members once by the
 * variables of their static atoms and then remembers, for each choice of objects, which members
 * survive. All of this is kept in groups_, keyed by the junction's address.
 */
#include "pddl/grounding/condition_instantiator.h"

namespace korvex {
namespace {

// Below this width it is quicker to look at every member.
constexpr int kWideJunction = 8;

}  // namespace

ConditionInstantiator::VariableSet ConditionInstantiator::static_variables(const WffNode& wff) {
  VariableSet variables = 0;
  if (wff.is(Connective::Atom) && (wff.fact.predicate < 0 || gpredicates[wff.fact.predicate].is_static())) {
    for (const int argument : args_of(wff.fact)) {
      if (is_variable(argument)) variables |= 1U << decode_variable(argument);
    }
  }
  for (const WffNode& son : wff.sons) variables |= static_variables(son);
  return variables;
}

// Ascending. The others are true in a conjunction and false in a disjunction.
std::vector<int> ConditionInstantiator::members_that_matter(const WffNode& junction, Binding binding) {
  Groups& groups = groups_[&junction];
  if (groups.empty()) {
    for (int i = 0; i < size_of(junction.sons); ++i) groups[static_variables(junction.sons[i])].members.push_back(i);
  }
  const Connective neutral = junction.is(Connective::And) ? Connective::True : Connective::False;
  std::vector<int> members;
  for (auto& [variables, group] : groups) {
    std::array<int, kMaxVars> objects;
    // Variables outside the group's set stay unbound, so bindings that differ only there share a
    // key: for the mask 5, the binding (7, 8, 9) becomes (7, unbound, 9).
    for (int var = 0; var < size_of(binding); ++var) objects[var] = variables >> var & 1 ? binding[var] : kUnbound;
    const Binding partial(objects.data(), binding.size());
    const int key = group.keys.insert(0, partial);
    // A number equal to the count of survivor lists marks a new key, which keeps numbers and lists
    // in step.
    if (key == size_of(group.survivors)) {
      std::ranges::copy_if(group.members, std::back_inserter(group.survivors.emplace_back()),
                           [&](int i) { return !instantiate_wff(junction.sons[i], partial).is(neutral); });
    }
    append(members, group.survivors[key]);
  }
  // The map yields its groups in no fixed order, so sorting restores the order of the junction's
  // members.
  std::ranges::sort(members);
  return members;
}

WffNode ConditionInstantiator::instantiate(const WffNode& wff, Binding binding) {
  if (!is_junction(wff)) return instantiate_wff(wff, binding);
  const auto instance_of = [&](const WffNode& son) { return instantiate(son, binding); };
  if (size_of(wff.sons) < kWideJunction) return join(wff.connective, wff.sons, Order::Reversed, instance_of);
  return join(wff.connective, members_that_matter(wff, binding), Order::Reversed,
              [&](int i) { return instance_of(wff.sons[i]); });
}

}  // namespace korvex
