#include "pddl/grounding/named_disjunctions.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "pddl/grounding/dialect.h"
#include "pddl/grounding/initial_state.h"
#include "pddl/grounding/lifted_task.h"
#include "pddl/grounding/name_tables.h"
#include "pddl/grounding/templates.h"
#include "support/containers.h"

namespace korvex {
namespace {

struct Slot {
  std::string name;
  int type = kNoType;
};

// The variables that a formula may use, by number.
using Scope = std::vector<Slot>;

bool is_fluent(const Fact& fact) { return fact.predicate >= 0 && !gpredicates[fact.predicate].is_static(); }

template <class Test>
bool has_node_where(const WffNode& wff, const Test& test) {
  return test(wff) || std::ranges::any_of(wff.sons, [&](const WffNode& son) { return has_node_where(son, test); });
}

bool has_fluent_atom(const WffNode& wff) {
  return has_node_where(wff, [](const WffNode& node) { return node.is(Connective::Atom) && is_fluent(node.fact); });
}

// A rule's body is checked in the state itself, so the disjunction must ask for no numbers and for
// every fact at the same moments, which its atom then asks for in its place.
std::optional<Moments> body_moments(const WffNode& disjunction) {
  std::optional<Moments> moments;
  const bool mixed = has_node_where(disjunction, [&](const WffNode& node) {
    if (node.is(Connective::Comp)) return true;
    if (!node.is(Connective::Atom)) return false;
    if (!moments) moments = node.when;
    return node.when != *moments || node.fact.predicate < 0;
  });
  if (mixed) return std::nullopt;
  return moments.value_or(kAtStart);
}

bool can_be_a_body(const WffNode& disjunction) { return body_moments(disjunction).has_value(); }

void ask_in_the_state(WffNode& body) {
  if (body.is(Connective::Atom)) body.when = kAtStart;
  for (WffNode& son : body.sons) ask_in_the_state(son);
}

// Of each instance of the quantifiers, at least two disjuncts change with the instance and with the
// state. A disjunct that changes with the instance alone is a static guard, which decides most
// instances once they are ground, so no estimate can be made from the types.
std::optional<double> estimated_conjunctions(const WffNode& disjunction, const Scope& scope,
                                             std::span<const int> product_vars) {
  const auto uses_product_var = [&](const WffNode& disjunct) {
    return std::ranges::any_of(product_vars, [&](int var) { return var_used_in_wff(var, disjunct); });
  };
  int varying = 0;
  for (const WffNode& disjunct : disjunction.sons) {
    if (!uses_product_var(disjunct)) continue;
    if (!has_fluent_atom(disjunct)) return std::nullopt;
    ++varying;
  }
  if (varying < 2) return std::nullopt;
  double instances = 1;
  for (const int var : product_vars) {
    if (var_used_in_wff(var, disjunction)) instances *= static_cast<double>(gtypes[scope[var].type].consts.size());
  }
  return std::pow(static_cast<double>(varying), instances);
}

// An upper bound on a formula multiplied out: its conjunctions, and the literals that they hold
// together. A static atom is decided once the formula is ground, so it holds no literal, and a
// disjunction with it either holds or loses that disjunct.
struct Width {
  double conjunctions = 1;
  double literals = 0;
  bool is_static = false;
};

Width conjunction_of(const Width& one, const Width& other) {
  const double conjunctions = one.conjunctions * other.conjunctions;
  return {conjunctions, conjunctions * (one.literals / one.conjunctions + other.literals / other.conjunctions)};
}

void add_disjunct(Width& disjunction, const Width& disjunct) {
  if (!disjunct.is_static) disjunction.conjunctions += disjunct.conjunctions;
  disjunction.literals += disjunct.literals;
}

Width width_of(const WffNode& wff);

// A quantifier whose variable a static atom reads, such as (exists (?z) (and (linked ?x ?z) (on ?z))).
bool is_guarded(const WffNode& quantified) {
  return has_node_where(quantified.sons.front(), [&](const WffNode& node) {
    return node.is(Connective::Atom) && !is_fluent(node.fact) && var_used_in_wff(quantified.var, node);
  });
}

// Of (forall (?var) body). The disjuncts that do not name the variable hold for every instance or
// for none, so they are a single choice, and only the others multiply; a static guard among those
// decides most instances once they are ground, so they are taken for one conjunction.
Width universal_width(const WffNode& body, int var, double instances) {
  if (!var_used_in_wff(var, body)) return width_of(body);
  if (body.is(Connective::And)) {
    Width width;
    for (const WffNode& son : body.sons) width = conjunction_of(width, universal_width(son, var, instances));
    return width;
  }
  if (!body.is(Connective::Or)) {
    const Width instance = width_of(body);
    return {std::pow(instance.conjunctions, instances),
            instances * instance.literals * std::pow(instance.conjunctions, instances - 1)};
  }
  Width constant{0, 0};
  Width varying{0, 0};
  bool guarded = false;
  for (const WffNode& son : body.sons) {
    const bool varies = var_used_in_wff(var, son);
    guarded |= varies && !has_fluent_atom(son);
    add_disjunct(varies ? varying : constant, width_of(son));
  }
  if (guarded) {
    constant.conjunctions += 1;
    constant.literals += instances * varying.literals;
  } else {
    add_disjunct(constant, {std::pow(varying.conjunctions, instances),
                            instances * varying.literals * std::pow(varying.conjunctions, instances - 1)});
  }
  constant.conjunctions = std::max(constant.conjunctions, 1.0);
  return constant;
}

Width width_of(const WffNode& wff) {
  const WffNode& atom = wff.is(Connective::Not) ? wff.sons.front() : wff;
  if (atom.is(Connective::Atom)) return is_fluent(atom.fact) ? Width{1, 1} : Width{1, 0, true};
  switch (wff.connective) {
    case Connective::And: {
      Width width;
      for (const WffNode& son : wff.sons) width = conjunction_of(width, width_of(son));
      return width;
    }
    case Connective::Or: {
      Width width{0, 0};
      for (const WffNode& son : wff.sons) add_disjunct(width, width_of(son));
      width.conjunctions = std::max(width.conjunctions, 1.0);
      return width;
    }
    case Connective::All:
    case Connective::Ex: {
      const auto instances = static_cast<double>(gtypes[wff.var_type].consts.size());
      if (wff.is(Connective::All)) return universal_width(wff.sons.front(), wff.var, instances);
      // A guard keeps a few instances, taken here for one.
      const Width body = width_of(wff.sons.front());
      if (is_guarded(wff)) return body;
      return {instances * body.conjunctions, instances * body.literals};
    }
    default: return {1, 1};
  }
}

bool fits(const Width& width) { return width.conjunctions <= kMostConjunctions && width.literals <= kMostLiterals; }

Width operator+(const Width& one, const Width& other) {
  return {one.conjunctions + other.conjunctions, one.literals + other.literals};
}

Width operator-(const Width& one, const Width& other) {
  return {one.conjunctions - other.conjunctions, one.literals - other.literals};
}

Width operator*(double copies, const Width& width) { return {copies * width.conjunctions, copies * width.literals}; }

// A condition that can be narrowed is named down to one conjunction at most; another stays as it is.
Width narrowest(const Width& width) { return width.conjunctions > 1 ? Width{1, 0} : width; }

// How the width of one condition becomes the width of its whole operator once that is ground: the
// rest of the operator gives `fixed`, each conjunction of the condition `per_conjunction`, and each
// of its literals is copied `copies` times.
struct Grounding {
  Width fixed{0, 0};
  Width per_conjunction{1, 0};
  double copies = 1;

  Width of(const Width& condition) const {
    return {fixed.conjunctions + per_conjunction.conjunctions * condition.conjunctions,
            fixed.literals + per_conjunction.literals * condition.conjunctions + copies * condition.literals};
  }
};

// Grounding copies an operator for every binding of its parameters and every conjunction of its
// precondition, and each copy holds an effect for every binding of each effect's own variables and
// every conjunction of its condition. `effects` is the sum of the latter over the effects.
Grounding precondition_grounding(double bindings, const Width& effects) {
  return {.fixed = {0, 0},
          .per_conjunction = bindings * Width{1 + effects.conjunctions, effects.literals},
          .copies = bindings};
}

Grounding effect_grounding(double bindings, const Width& precondition, const Width& other_effects,
                           double effect_bindings) {
  const double copies = bindings * precondition.conjunctions;
  return {.fixed = {copies * (1 + other_effects.conjunctions),
                    bindings * precondition.literals + copies * other_effects.literals},
          .per_conjunction = {copies * effect_bindings, 0},
          .copies = copies * effect_bindings};
}

// A disjunction or an existential whose every choice asks for a fact that changes. Where a static
// atom guards a choice, the ground formula keeps only a few of them.
bool is_unguarded_choice(const WffNode& wff) {
  if (wff.is(Connective::Or)) return std::ranges::all_of(wff.sons, has_fluent_atom);
  if (!wff.is(Connective::Ex)) return false;
  return has_fluent_atom(wff.sons.front()) && !is_guarded(wff);
}

// The predicates that the start of an operator adds and those that it deletes.
struct StartChanges {
  std::vector<int> adds;
  std::vector<int> dels;
};

// A derived goal steers the search far worse than the conjunctions that it stands for, so a goal
// names only the disjunctions that would multiply out exponentially, and what is still too wide.
enum class Condition { Goal, Operator };

class Namer {
 public:
  explicit Namer(int rules_so_far) : rules_so_far_(rules_so_far) {}

  // `product_vars` are the universal variables above `wff` that no disjunction or existential
  // separates from it: each of their instances multiplies the conjunctions of `wff`.
  void visit(WffNode& wff, Scope& scope, std::vector<int>& product_vars, Condition condition) {
    std::vector<int> none;
    switch (wff.connective) {
      case Connective::And:
        if (condition == Condition::Operator) name_wide_factors(wff, scope);
        for (WffNode& son : wff.sons) visit(son, scope, product_vars, condition);
        break;
      case Connective::All:
        product_vars.push_back(wff.var);
        visit_quantified(wff, scope, product_vars, condition);
        product_vars.pop_back();
        break;
      case Connective::Ex: visit_quantified(wff, scope, none, condition); break;
      case Connective::Or:
        if (should_name(wff, scope, product_vars)) {
          name(wff, scope);
        } else {
          for (WffNode& son : wff.sons) visit(son, scope, none, condition);
        }
        break;
      default: break;  // a literal
    }
  }

  // What `visit` left too wide, wherever it stands: a quantified disjunction under another
  // disjunction, several quantified choices in one, a universal inside a universal. The parts that
  // fit are left as they are, so that a condition is named only where it has to be, and then in its
  // widest parts. `grounding` says what the condition's width makes of its whole operator.
  void fit(WffNode& wff, Scope& scope, const Grounding& grounding) {
    grounding_ = grounding;
    fit_part(wff, scope);
  }

  // What the start of the operator whose conditions come next changes.
  void set_start_changes(StartChanges changes) { start_changes_ = std::move(changes); }

  // The rules made since the last call.
  std::vector<Operator> take_rules() { return std::exchange(rules_, {}); }

 private:
  bool fits_ground(const Width& width) const {
    const Width ground = grounding_.of(width);
    return fits(width) && ground.conjunctions <= kMostGroundConjunctions && ground.literals <= kMostGroundLiterals;
  }

  void fit_part(WffNode& wff, Scope& scope) {
    if (fits_ground(width_of(wff))) return;
    if (is_junction(wff)) {
      for (WffNode& son : wff.sons) fit_part(son, scope);
      name_widest_sons(wff, scope);
    } else if (wff.is(Connective::All) || wff.is(Connective::Ex)) {
      scope.push_back({std::string(wff.var_name), wff.var_type});
      fit_part(wff.sons.front(), scope);
      if (!fits_ground(width_of(wff)) && width_of(wff.sons.front()).conjunctions > 1) name(wff.sons.front(), scope);
      scope.pop_back();
    }
  }

  void visit_quantified(WffNode& wff, Scope& scope, std::vector<int>& product_vars, Condition condition) {
    scope.push_back({std::string(wff.var_name), wff.var_type});
    visit(wff.sons.front(), scope, product_vars, condition);
    scope.pop_back();
  }

  static bool should_name(const WffNode& disjunction, const Scope& scope, std::span<const int> product_vars) {
    if (product_vars.empty() || !can_be_a_body(disjunction)) return false;
    const std::optional<double> conjunctions = estimated_conjunctions(disjunction, scope, product_vars);
    return conjunctions && *conjunctions > kMostConjunctions;
  }

  // A conjunction multiplied out repeats its other members in each choice of a disjunction among
  // them, so a wide one names its disjunctions.
  void name_wide_factors(WffNode& conjunction, const Scope& scope) {
    if (width_of(conjunction).literals <= kMostLiterals) return;
    for (WffNode& son : conjunction.sons) {
      if (is_unguarded_choice(son) && can_be_a_body(son) && width_of(son).conjunctions > 1) name(son, scope);
    }
  }

  // The sons that multiply the most, until the junction fits.
  void name_widest_sons(WffNode& junction, Scope& scope) {
    std::vector<std::pair<double, int>> choices;
    for (int place = 0; place < size_of(junction.sons); ++place) {
      const double conjunctions = width_of(junction.sons[place]).conjunctions;
      if (conjunctions > 1 && has_fluent_atom(junction.sons[place])) choices.emplace_back(-conjunctions, place);
    }
    std::ranges::stable_sort(choices, {}, &std::pair<double, int>::first);
    for (const auto& [unused, place] : choices) {
      if (fits_ground(width_of(junction))) return;
      name_choice(junction.sons[place], scope);
    }
  }

  // A universal quantifier stays, so that its instances become a conjunction of the new atoms.
  void name_choice(WffNode& choice, Scope& scope) {
    if (!choice.is(Connective::All)) {
      name(choice, scope);
      return;
    }
    scope.push_back({std::string(choice.var_name), choice.var_type});
    name_choice(choice.sons.front(), scope);
    scope.pop_back();
  }

  // The disjunction becomes the body of a rule over its free variables, and their atom takes its
  // place. A body that asks for another moment or for numbers, or too many variables, keeps it.
  void name(WffNode& disjunction, const Scope& scope) {
    const std::optional<Moments> moments = body_moments(disjunction);
    if (!moments || (*moments != kAtStart && (*moments & kOverAll) == 0 && start_may_falsify(disjunction))) return;
    std::vector<int> free_vars;
    for (int var = 0; var < size_of(scope); ++var) {
      if (var_used_in_wff(var, disjunction)) free_vars.push_back(var);
    }
    if (size_of(free_vars) > kMaxArity) return;

    PredicateEntry predicate{.name = fresh_predicate_name(), .is_added = true};
    Operator rule{
        .name = {}, .derived_rule = true, .number_of_real_params = size_of(free_vars), .vars = {}, .preconds = {}};
    Fact head{}, atom{};
    for (int place = 0; place < size_of(free_vars); ++place) {
      const Slot& slot = scope[free_vars[place]];
      predicate.args_type.push_back(slot.type);
      rule.vars.push_back({.name = slot.name, .type = slot.type});
      head.args[place] = encode_variable(place);
      atom.args[place] = encode_variable(free_vars[place]);
    }
    require_room(size_of(gpredicates), max_predicates(), "predicates in translation", "MAX_PREDICATES");
    rule.name = "deripred-" + std::to_string(++rules_so_far_) + '>' + predicate.name;
    head.predicate = atom.predicate = append_predicate(std::move(predicate));
    ginitial_predicate.resize(gpredicates.size());

    std::vector<int> renumbering(scope.size(), kUnbound);
    for (int place = 0; place < size_of(free_vars); ++place) renumbering[free_vars[place]] = place;
    rule.preconds = std::move(disjunction);
    renumber(rule.preconds, renumbering, size_of(scope) - size_of(free_vars));
    ask_in_the_state(rule.preconds);
    rule.effects.push_back({.vars = {}, .conditions = truth_node(true), .effects = {{.fact = head}}});
    rules_.push_back(std::move(rule));
    disjunction = {.connective = Connective::Atom, .when = *moments, .fact = atom};
  }

  // A body whose negations stand above its atoms can only become truer where the start of its
  // operator adds what it reads and deletes what it reads negated, and grounding and the search see
  // the start give the atom through the rules. Where the start may make a literal of it false,
  // grounding sees that no rule is left to derive the atom of an `over all` condition right after the
  // start. An `at end` condition is kept as it stands: another step may give the literal back, and the
  // relaxation, which ignores deletes, would count the atom as kept, where the search leaves out each
  // conjunction of the condition multiplied out that the start undoes.
  bool start_may_falsify(const WffNode& body, bool negated = false) const {
    if (body.is(Connective::Atom)) {
      return body.fact.predicate >= 0 &&
             contains(negated ? start_changes_.adds : start_changes_.dels, body.fact.predicate);
    }
    const bool flips = body.is(Connective::Not);
    return std::ranges::any_of(body.sons, [&](const WffNode& son) { return start_may_falsify(son, negated != flips); });
  }

  // The free variables as `renumbering` says; those bound inside move down by `shift`.
  static void renumber(WffNode& wff, const std::vector<int>& renumbering, int shift) {
    const auto renumbered = [&](int var) { return var < size_of(renumbering) ? renumbering[var] : var - shift; };
    if (wff.is(Connective::Atom)) {
      for (int& argument : args_of(wff.fact)) {
        if (is_variable(argument)) argument = encode_variable(renumbered(decode_variable(argument)));
      }
    }
    if (wff.is(Connective::All) || wff.is(Connective::Ex)) wff.var = renumbered(wff.var);
    for (WffNode& son : wff.sons) renumber(son, renumbering, shift);
  }

  // Numbered on, past any that the domain declares itself.
  std::string fresh_predicate_name() {
    for (;;) {
      std::string name = "EITHER-" + std::to_string(++names_so_far_);
      if (position_in_predicates_table(name) < 0) return name;
    }
  }

  int rules_so_far_;
  int names_so_far_ = 0;
  Grounding grounding_;  // of the condition that `fit` is given
  StartChanges start_changes_;
  std::vector<Operator> rules_;
};

Connective dual_of(Connective connective) {
  switch (connective) {
    case Connective::And: return Connective::Or;
    case Connective::Or: return Connective::And;
    case Connective::All: return Connective::Ex;
    case Connective::Ex: return Connective::All;
    case Connective::True: return Connective::False;
    case Connective::False: return Connective::True;
    default: return connective;
  }
}

// (not (exists (?v) (and (a ?v) (b ?v)))) is the universal of a disjunction, and multiplies out as
// one. Negations go down to the atoms and comparisons here, as normalising takes them later, so
// that a width is seen where it arises.
void push_negations_down(WffNode& wff, bool negate = false) {
  const auto stands_above_a_literal = [](const WffNode& node) {
    return node.sons.front().is(Connective::Atom) || node.sons.front().is(Connective::Comp);
  };
  for (; wff.is(Connective::Not) && !stands_above_a_literal(wff); negate = !negate) {
    WffNode son = std::move(wff.sons.front());
    wff = std::move(son);
  }
  if (is_junction(wff) || wff.is(Connective::All) || wff.is(Connective::Ex)) {
    if (negate) wff.connective = dual_of(wff.connective);
    for (WffNode& son : wff.sons) push_negations_down(son, negate);
    return;
  }
  if (!negate) return;
  if (wff.is(Connective::Not)) {
    WffNode son = std::move(wff.sons.front());
    wff = std::move(son);
  } else if (is_decided(wff)) {
    wff.connective = dual_of(wff.connective);
  } else {
    WffNode negated{.connective = Connective::Not};
    negated.sons.push_back(std::move(wff));
    wff = std::move(negated);
  }
}

Scope scope_of(const std::vector<Variable>& vars) {
  Scope scope;
  for (const Variable& var : vars) scope.push_back({var.name, var.type});
  return scope;
}

void visit(Namer& namer, WffNode& wff, Scope scope, Condition condition) {
  push_negations_down(wff);
  std::vector<int> product_vars;
  namer.visit(wff, scope, product_vars, condition);
}

Scope effect_scope(const Operator& op, const Effect& effect) {
  Scope scope = scope_of(op.vars);
  append(scope, scope_of(effect.vars));
  return scope;
}

// A variable that a static atom of `guard` reads is left out: most of its bindings are never made.
double unguarded_bindings(const Scope& scope, int first_var, const WffNode& guard, const auto& is_used) {
  double bindings = 1;
  for (int var = first_var; var < size_of(scope); ++var) {
    const auto reads_it = [&](const WffNode& node) {
      return node.is(Connective::Atom) && !is_fluent(node.fact) && var_used_in(var, node.fact);
    };
    if (is_used(var) && !has_node_where(guard, reads_it)) {
      bindings *= static_cast<double>(gtypes[scope[var].type].consts.size());
    }
  }
  return bindings;
}

// Splitting copies the operator for every binding of its parameters, whether its conditions read
// them or only its effects.
double parameter_bindings(const Operator& op) {
  return unguarded_bindings(scope_of(op.vars), 0, op.preconds, [&](int var) {
    return var_used_in_wff(var, op.preconds) ||
           std::ranges::any_of(op.effects, [&](const Effect& effect) { return var_used_in_effect(var, effect); });
  });
}

// An effect that counts the objects is made for all of them, even those that it does not name.
double effect_bindings(const Operator& op, const Effect& effect) {
  return unguarded_bindings(effect_scope(op, effect), size_of(op.vars), effect.conditions,
                            [&](int var) { return accumulates(effect) || var_used_in_effect(var, effect); });
}

// The precondition is fitted first, taking each effect condition at its narrowest; then each effect
// condition beside the precondition, the effects fitted before it, and the narrowest of those after
// it. So once the last is fitted, the whole operator fits wherever naming can make it.
void fit_operator(Namer& namer, Operator& op) {
  const double bindings = parameter_bindings(op);
  std::vector<double> copies;
  Width effects_left{0, 0};
  for (const Effect& effect : op.effects) {
    copies.push_back(effect_bindings(op, effect));
    effects_left = effects_left + copies.back() * narrowest(width_of(effect.conditions));
  }
  Scope scope = scope_of(op.vars);
  namer.fit(op.preconds, scope, precondition_grounding(bindings, effects_left));

  const Width precondition = width_of(op.preconds);
  Width effects_fitted{0, 0};
  for (std::size_t place = 0; place < op.effects.size(); ++place) {
    Effect& effect = op.effects[place];
    effects_left = effects_left - copies[place] * narrowest(width_of(effect.conditions));
    scope = effect_scope(op, effect);
    namer.fit(effect.conditions, scope,
              effect_grounding(bindings, precondition, effects_fitted + effects_left, copies[place]));
    effects_fitted = effects_fitted + copies[place] * width_of(effect.conditions);
  }
}

// Under a condition or not, as either may make a literal false.
StartChanges start_changes(const Operator& op) {
  StartChanges changes;
  for (const Effect& effect : op.effects) {
    for (const Literal& literal : effect.effects) {
      if (literal.when & kAtStart) (literal.negated ? changes.dels : changes.adds).push_back(literal.fact.predicate);
    }
  }
  return changes;
}

void append_rules(Namer& namer) {
  for (Operator& rule : namer.take_rules()) append_operator(std::move(rule));
}

}  // namespace

void name_large_disjunctions() {
  Namer namer(gparsed.gnum_deripreds);
  visit(namer, ggoal, {}, Condition::Goal);
  Scope none;
  namer.fit(ggoal, none, {});
  append_rules(namer);
  // A rule's body may hold disjunctions of its own, so the new rules are walked in turn.
  for (std::size_t number = 0; number < goperators.size(); ++number) {
    Operator& op = goperators[number];
    namer.set_start_changes(start_changes(op));
    visit(namer, op.preconds, scope_of(op.vars), Condition::Operator);
    for (Effect& effect : op.effects) visit(namer, effect.conditions, effect_scope(op, effect), Condition::Operator);
    fit_operator(namer, op);
    append_rules(namer);
  }
}

}  // namespace korvex
