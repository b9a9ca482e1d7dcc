// Binds the variables of the hard operators, and multiplies out each condition once it is ground.
#include <cstdio>
#include <ranges>

#include "pddl/grounding/bindings.h"
#include "pddl/grounding/condition_instantiator.h"
#include "pddl/grounding/dialect.h"
#include "pddl/grounding/dumps.h"
#include "pddl/grounding/needed_rules.h"
#include "pddl/grounding/record_printers.h"
#include "pddl/grounding/templates.h"

namespace korvex {
namespace {

void mark_unused_variables(Operator& op) {
  const int params = size_of(op.vars);
  for (int var = 0; var < params; ++var) {
    const auto uses_it = [&](const Effect& effect) { return var_used_in_effect(var, effect); };
    op.vars[var].removed = !var_used_in_wff(var, op.preconds) && std::ranges::none_of(op.effects, uses_it);
  }
  for (Effect& effect : op.effects) {
    if (accumulates(effect)) continue;  // it counts the objects even if it does not name them
    // An effect's variables are numbered after the operator's parameters, so with two parameters
    // effect.vars[0] is variable 2. Only the effect itself is searched for them.
    for (int i = 0; i < size_of(effect.vars); ++i) effect.vars[i].removed = !var_used_in_effect(params + i, effect);
  }
}

// A formula that is no junction has nothing to multiply out. Multiplying can bring an atom
// together with a copy of itself or with its negation; the cleanup merges or decides these, so the
// result may be True or False.
WffNode in_dnf(WffNode instance) {
  if (is_junction(instance)) {
    dnf(instance);
    cleanup_wff(instance);
  }
  return instance;
}

// Newest first.
std::vector<MixedOperator> multiply_hard_op_parameters() {
  const Objects objects = in_numeric_dialect() ? Objects::MayRepeat : Objects::Distinct;
  std::vector<MixedOperator> mixed_operators;
  for (const Operator* op : ghard_operators) {
    ConditionInstantiator instantiator;
    for_each_plausible_binding({}, op->vars, op->preconds, objects, [&](Binding binding) {
      const WffNode preconds = in_dnf(instantiator.instantiate(op->preconds, binding));
      // A False precondition has no disjuncts and gives no operator, while True gives one with an
      // empty conjunction. With (or p q) the same binding is recorded twice, once for each
      // disjunct.
      for (const WffNode& disjunct : disjuncts_of(preconds)) {
        mixed_operators.push_back({op, {binding.begin(), binding.end()}, make_conjunction(disjunct)});
      }
    });
  }
  std::ranges::reverse(mixed_operators);
  return mixed_operators;
}

// The operator's effects under its binding, with their own variables still free. Every list is reversed.
std::vector<Effect> instantiate_effects(const MixedOperator& mixed) {
  std::vector<Effect> effects;
  for (const Effect& lifted : mixed.op->effects | std::views::reverse) {
    Effect effect{.vars = lifted.vars, .conditions = instantiate_wff(lifted.conditions, mixed.inst_table)};
    if (effect.conditions.is(Connective::False)) continue;
    for (const Literal& literal : lifted.effects | std::views::reverse) {
      effect.effects.push_back({literal.negated, instantiated(literal.fact, mixed.inst_table), literal.when});
    }
    for (const NumericEffect& change : lifted.numeric_effects | std::views::reverse) {
      effect.numeric_effects.push_back(instantiate_numeric_effect(change, mixed.inst_table));
    }
    effects.push_back(std::move(effect));
  }
  return effects;
}

// The effects arrive in reverse and the last step reverses the whole list, so they end up in the
// operator's order, but the bindings and disjuncts within one effect end up backwards.
std::vector<PseudoActionEffect> create_hard_pseudo_effects(const MixedOperator& mixed) {
  std::vector<PseudoActionEffect> effects;
  for (const Effect& effect : instantiate_effects(mixed)) {
    const auto add_disjuncts = [&](Binding binding) {
      const WffNode conditions = in_dnf(instantiate_wff(effect.conditions, binding));
      // Disjuncts of one instance of an accumulating effect share a nonzero origin. If three
      // effects are already listed, a condition with two disjuncts gives both of them origin 4; a
      // single disjunct gets 0. After the final reversal the number is only a tag and no position.
      const int origin = accumulates(effect) && disjuncts_of(conditions).size() > 1 ? size_of(effects) + 1 : 0;
      for (const WffNode& disjunct : disjuncts_of(conditions)) {
        effects.push_back(make_norm_effect(effect, disjunct, binding));
        effects.back().origin = origin;
      }
    };
    for_each_plausible_binding(mixed.inst_table, effect.vars, effect.conditions, Objects::MayRepeat, add_disjuncts);
  }
  std::ranges::reverse(effects);
  return effects;
}

}  // namespace

void build_hard_action_templates() {
  restrict_rules_to_needed_heads();
  for (Operator* op : ghard_operators) mark_unused_variables(*op);
  show(Dump::CleanHardOperators);

  std::vector<MixedOperator> mixed_operators = multiply_hard_op_parameters();
  // Has to come before the loop below, which moves the bindings and preconditions out.
  if (wants_dump(Dump::MixedOperators)) {
    std::printf("\n\nmixed hard domain representation is:\n");
    for (const MixedOperator& mixed : mixed_operators) print_MixedOperator(mixed, instantiate_effects(mixed));
  }

  ghard_templates.reserve(mixed_operators.size());
  for (MixedOperator& mixed : mixed_operators) {
    // The effects are built first because they read `inst_table`, which the next line moves away.
    std::vector<PseudoActionEffect> effects = create_hard_pseudo_effects(mixed);
    ghard_templates.push_back({mixed.op, std::move(mixed.inst_table), std::move(mixed.preconds), std::move(effects)});
  }
  show(Dump::PseudoActions);
}

}  // namespace korvex
