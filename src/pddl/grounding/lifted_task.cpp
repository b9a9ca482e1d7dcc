/*
 * Brings the goal, preconditions and effect conditions into normal form, then replaces negated
 * atoms other than equalities by positive atoms of a complementary predicate, the twin.
 * `normalize_all_wffs` has to run first, because the translation expects each negation to stand
 * directly above an atom. `translate_negative_preconds` then creates the twins, lets effects
 * change them the opposite way, and adds their facts to the initial state.
 */
#include "pddl/grounding/lifted_task.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "pddl/grounding/addable_atoms.h"
#include "pddl/grounding/bindings.h"
#include "pddl/grounding/dialect.h"
#include "pddl/grounding/dumps.h"
#include "pddl/grounding/initial_state.h"
#include "pddl/grounding/named_disjunctions.h"

namespace korvex {
namespace {

template <class Visit>
void for_each_operator_condition(Visit visit) {
  for (Operator& op : goperators) {
    visit(op.preconds);
    for (Effect& effect : op.effects) visit(effect.conditions);
  }
}

// Twins are numbered in the order in which their predicates are first met under a negation.
int twin_of(int predicate) {
  if (gpredicates[predicate].twin == kNoPredicate) {
    require_room(size_of(gpredicates), max_predicates(), "predicates in translation", "MAX_PREDICATES");
    if (in_numeric_dialect()) Brel.negative_preconditions = true;
    const int twin = append_predicate({.name = dialect_prefix() + ("NOT-" + gpredicates[predicate].name),
                                       .args_type = gpredicates[predicate].args_type,
                                       .complement_of = predicate});
    gpredicates[predicate].twin = twin;
  }
  return gpredicates[predicate].twin;
}

void translate_negated_atoms(WffNode& wff) {
  if (!wff.is(Connective::Not)) {
    for (WffNode& son : wff.sons) translate_negated_atoms(son);
  } else if (wff.sons.front().fact.predicate != kEqualPredicate) {
    // The atom is moved out first, because assigning to `wff` destroys the sons it would come
    // from. Thus (not (p a)) becomes (NOT-p a), while a negated equality keeps its form.
    WffNode atom = std::move(wff.sons.front());
    atom.fact.predicate = twin_of(atom.fact.predicate);
    wff = std::move(atom);
  }
}

// Adding (p a) also deletes (NOT-p a) at the same moment, and deleting it adds the twin's fact;
// the twin's literal goes just before the original. The twin's own marks are set here too, as it
// did not exist when inertia was collected.
void mirror_literals(Effect& effect) {
  std::vector<Literal> literals;
  for (const Literal& literal : effect.effects) {
    if (const int twin = gpredicates[literal.fact.predicate].twin; twin != kNoPredicate) {
      literals.push_back({!literal.negated, {twin, literal.fact.args}, literal.when});
      (literal.negated ? gpredicates[twin].is_added : gpredicates[twin].is_deleted) = true;
    }
    literals.push_back(literal);
  }
  effect.effects = std::move(literals);
}

// The twin's facts over the atoms that can be added, in the order of the tuples of its types.
void add_possible_twin_facts(int twin, const std::vector<Fact>& possible) {
  const std::vector<int>& types = gpredicates[twin].args_type;
  const auto fits = [&](const Fact& atom) {
    for (std::size_t place = 0; place < types.size(); ++place) {
      if (!gis_member(atom.args[place], types[place])) return false;
    }
    return true;
  };
  const auto precedes = [&](const Fact& one, const Fact& other) {
    for (std::size_t place = 0; place < types.size(); ++place) {
      const std::vector<int>& order = gtypes[types[place]].const_index;
      if (one.args[place] != other.args[place]) return order[one.args[place]] < order[other.args[place]];
    }
    return false;
  };
  std::vector<Fact> atoms;
  // Filtering comes first, so that `const_index` is only compared for members of the type. Sorting
  // puts equal atoms side by side, as the removal of duplicates needs.
  std::ranges::copy_if(possible, std::back_inserter(atoms), fits);
  std::ranges::sort(atoms, precedes);
  atoms.erase(std::unique(atoms.begin(), atoms.end()), atoms.end());
  for (const Fact& atom : atoms) {
    // `possible` holds atoms of the original predicate; the twin takes over their arguments and is
    // listed only where the atom is initially false.
    const Fact fact{twin, atom.args};
    if (initially_true(fact)) ginitial_predicate[twin].push_back(fact);
  }
}

// A twin's fact can only be taken away by adding its atom. Where that is impossible it holds for
// good, and the numeric front end leaves it out of the start: the analysis of reachability takes
// an unlisted twin's fact for what it is initially. Nearly every pair of objects may be such a fact.
void add_to_initial_state(int twin, const AddableAtoms* addable) {
  const PredicateEntry& predicate = gpredicates[twin];
  Fact pattern{.predicate = twin};
  for (int place = 0; place < predicate.arity(); ++place) pattern.args[place] = encode_variable(place);

  std::vector<Fact>& facts = ginitial_predicate[twin];
  // With a list of possible atoms only these are visited. Without one, the tuples of the types are
  // gone through and, if `addable` is given, each is tested on its own.
  if (const std::vector<Fact>* possible = addable ? addable->possible_atoms(predicate.complement_of) : nullptr) {
    add_possible_twin_facts(twin, *possible);
    return;
  }
  for_each_supported_binding(0, predicate.args_type, {&pattern, 1}, [&](Binding binding) {
    const Fact fact = instantiated(pattern, binding);
    if (initially_true(fact) && (!addable || addable->can_add({predicate.complement_of, fact.args}))) {
      facts.push_back(fact);
    }
  });
}

}  // namespace

bool var_used_in_effect(int variable, const Effect& effect) {
  const auto in_literal = [&](const Literal& literal) { return var_used_in(variable, literal.fact); };
  const auto in_change = [&](const NumericEffect& change) {
    return var_used_in(variable, change.fluent) || var_used_in_exp(variable, change.rh);
  };
  return var_used_in_wff(variable, effect.conditions) || std::ranges::any_of(effect.effects, in_literal) ||
         std::ranges::any_of(effect.numeric_effects, in_change);
}

void append_operator(Operator op) {
  require_room(size_of(goperators), max_operators(), "operators",
               in_numeric_dialect() ? "MAX_OPERATdis_ORS" : "MAX_OPERATORS");
  goperators.push_back(std::move(op));
}

void normalize_all_wffs() {
  if (in_numeric_dialect()) name_large_disjunctions();
  normalize_wff(ggoal);
  if (ggoal.is(Connective::False)) {
    fail("\n%sqet: goal can be simplified to %sFALSE. No plan will solve it\n\n",
         in_numeric_dialect() ? "normalize " : "", dialect_prefix());
  }
  // Only the goal is multiplied out here; the conditions of operators are normalised but may keep
  // a disjunction inside a conjunction.
  dnf(ggoal);
  cleanup_wff(ggoal);
  if (dis_gmetric) dis_gmetric = instantiate_exp(*dis_gmetric, {});
  for_each_operator_condition(normalize_wff);
  show(Dump::NormalizedFormulas);
}

void translate_negative_preconds() {
  const int first_twin = size_of(gpredicates);
  translate_negated_atoms(ggoal);
  for_each_operator_condition(translate_negated_atoms);
  // Runs after all formulas are translated: a twin may first be met in a late operator, and the
  // effects of earlier ones have to mirror it as well.
  for (Operator& op : goperators) std::ranges::for_each(op.effects, mirror_literals);

  ginitial_predicate.resize(gpredicates.size());
  // Back to the problem's order for appending; the last reversal then puts the twins' facts in
  // front. From [b, a] and the twin facts x and y comes [a, b, x, y] and finally [y, x, b, a].
  std::ranges::reverse(ginitial);
  const std::optional<AddableAtoms> addable =
      in_numeric_dialect() ? std::optional<AddableAtoms>(std::in_place) : std::nullopt;
  for (int twin = first_twin; twin < size_of(gpredicates); ++twin) {
    const bool changes = !gpredicates[twin].is_static();
    // The list of a static twin is filled only for the dump, and then without the filter of
    // addable atoms; its facts do not enter `ginitial`.
    if (changes || wants_dump(Dump::TranslatedNegations))
      add_to_initial_state(twin, changes && addable ? &*addable : nullptr);
    if (changes) append(ginitial, ginitial_predicate[twin]);
  }
  std::ranges::reverse(ginitial);
  show(Dump::TranslatedNegations);
}

}  // namespace korvex
