// Sorts the operators into easy and hard ones, and turns disjuncts into plain lists of conditions.
#include "pddl/grounding/dialect.h"
#include "pddl/grounding/dumps.h"
#include "pddl/grounding/templates.h"

namespace korvex {
namespace {

// The rules "deripred-N>NOT-AFFECTED" of a power-restoration task, with a one-digit N.
bool is_not_affected_rule(std::string_view name) {
  // The offset is 11 characters. Only the length of the head counts, not its text, and the size
  // test comes first because substr throws when the offset lies past the end.
  constexpr std::size_t kHeadOffset = std::string_view("deripred-N>").size();
  return in_numeric_dialect() && name.size() > kHeadOffset && name.substr(kHeadOffset) == "NOT-AFFECTED";
}

// Only the templates of a hard operator know which of their effects are disjuncts of one condition.
bool is_easy_effect(const Effect& effect) {
  // Each disjunct becomes an effect of its own, so an increase by 5 under (or p q) would add 10
  // when both hold. Adding, deleting or assigning twice does no such harm.
  return is_dnf(effect.conditions) && !(accumulates(effect) && disjuncts_of(effect.conditions).size() > 1);
}

bool is_easy(const Operator& op) {
  return is_dnf(op.preconds) && std::ranges::all_of(op.effects, is_easy_effect) && !is_not_affected_rule(op.name);
}

std::vector<int> types_of(const std::vector<Variable>& vars) {
  std::vector<int> types;
  for (const Variable& var : vars) types.push_back(var.type);
  return types;
}

// The empty binding leaves the variables in place. The list ends up reversed: effect E1 with
// disjuncts a and b, followed by E2, gives E2, E1 under b, E1 under a.
std::vector<NormEffect> make_normal_effects(const Operator& op) {
  std::vector<NormEffect> effects;
  for (const Effect& effect : op.effects) {
    for (const WffNode& disjunct : disjuncts_of(effect.conditions)) {
      effects.push_back(make_norm_effect(effect, disjunct, {}));
      effects.back().var_types = types_of(effect.vars);
    }
  }
  std::ranges::reverse(effects);
  return effects;
}

}  // namespace

bool accumulates(const Effect& effect) {
  return std::ranges::any_of(effect.numeric_effects,
                             [](const NumericEffect& change) { return change.neft != NumericEffectKind::Assign; });
}

// Expects each member to be an atom, a comparison or a negated equality; whatever is not one of
// the first two is read as the third. Every condition keeps its own moments in when.
Conjunction make_conjunction(const WffNode& disjunct) {
  Conjunction conjunction;
  conjunction.facts.reserve(conjuncts_of(disjunct).size());
  for (const WffNode& member : conjuncts_of(disjunct)) {
    if (member.is(Connective::Atom)) {
      conjunction.facts.push_back({member.fact, member.when});
    } else if (member.is(Connective::Comp)) {
      conjunction.comparisons.push_back({*member.comparison, member.when});
    } else {
      const WffNode& equality = member.sons.front();  // the only atom that is still negated
      conjunction.facts.push_back({{kNotEqualPredicate, equality.fact.args}, equality.when});
    }
  }
  return conjunction;
}

NumericEffect instantiate_numeric_effect(const NumericEffect& effect, Binding binding) {
  return {effect.neft, instantiated(effect.fluent, binding), instantiate_exp(effect.rh, binding), effect.when};
}

// The binding reaches the effects but not the disjunct, whose conditions are copied as they stand.
// A caller with a real binding must pass a disjunct that is already instantiated.
NormEffect make_norm_effect(const Effect& effect, const WffNode& disjunct, Binding binding) {
  NormEffect result{.conditions = make_conjunction(disjunct)};
  for (const Literal& literal : effect.effects) {
    (literal.negated ? result.dels : result.adds).push_back({instantiated(literal.fact, binding), literal.when});
  }
  for (const NumericEffect& change : effect.numeric_effects) {
    result.numeric_effects.push_back(instantiate_numeric_effect(change, binding));
  }
  return result;
}

// Both lists keep addresses of elements of goperators, which therefore must not be resized or
// reordered afterwards. An easy operator with 2 precondition disjuncts yields 2 entries, each with
// the full set of effects.
void split_domain() {
  for (Operator& op : goperators) {
    if (!is_easy(op)) {
      ghard_operators.push_back(&op);
      continue;
    }
    for (const WffNode& disjunct : disjuncts_of(op.preconds)) {
      geasy_operators.push_back({&op, types_of(op.vars), make_conjunction(disjunct), make_normal_effects(op)});
    }
  }
  show(Dump::SplitOperators);
}

}  // namespace korvex
