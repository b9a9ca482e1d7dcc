/*
 * Keeps the initial facts and values in lookup tables and marks which predicates and functions can
 * change, so that constant atoms and fluents are decided by lookup. Facts come in through
 * `add_initial_fact`; preprocessing then sets the marks and splits the lists, and the queries read
 * both. Projections are cached on first use and not rebuilt, so a predicate's facts must be in
 * `ginitial_predicate` before its matches are asked for.
 */
#include "pddl/grounding/initial_state.h"

#include <unordered_map>

#include "pddl/grounding/atom_table.h"
#include "pddl/grounding/dialect.h"
#include "pddl/grounding/dumps.h"
#include "pddl/grounding/lifted_task.h"

namespace korvex {
namespace {

AtomTable initial_facts;
AtomTable valued_fluents;
std::vector<double> initial_values;  // by number in `valued_fluents`

// The initial facts of one predicate, grouped by their objects at some of the argument places.
struct Projection {
  AtomTable keys;
  std::vector<std::vector<int>> facts;  // by number in `keys`
};

// By predicate and set of places; each is built when first asked for.
std::unordered_map<std::uint64_t, Projection> projections;

// The arguments of `fact` at the places where `pattern` has a constant.
std::span<const int> project(const Fact& fact, const Fact& pattern, Arguments& storage) {
  // For the pattern (p a ?x b) the fact (p a c b) gives the objects a and b. The span points into
  // `storage`, which has to outlive it.
  std::size_t count = 0;
  for (int place = 0; place < arity_of(pattern); ++place) {
    if (!is_variable(pattern.args[place])) storage[count++] = fact.args[place];
  }
  return std::span(storage).first(count);
}

const Projection& projection_for(const Fact& pattern) {
  std::uint64_t places = 0;
  // One bit for each place, 1 for a constant: (p a ?x b) gives binary 101, which is 5. The
  // predicate goes above these bits in the key.
  for (const int argument : args_of(pattern)) places = 2 * places + !is_variable(argument);
  const auto [entry, is_new] = projections.try_emplace(std::uint64_t(pattern.predicate) << kMaxArity | places);
  Projection& projection = entry->second;
  if (!is_new) return projection;

  const std::vector<Fact>& facts = ginitial_predicate[pattern.predicate];
  Arguments storage;
  for (int i = 0; i < size_of(facts); ++i) {
    const int key = projection.keys.insert(pattern.predicate, project(facts[i], pattern, storage));
    projection.facts.resize(projection.keys.size());
    projection.facts[key].push_back(i);
  }
  return projection;
}

// The markers and violation counts of preferences, which code outside the operators may change.
bool is_preference_bookkeeping(const std::string& name) { return in_numeric_dialect() && name.starts_with('_'); }

void infer_types() {
  for (int number = 0; number < size_of(gpredicates); ++number) {
    PredicateEntry& predicate = gpredicates[number];
    if (!predicate.is_static() || predicate.arity() != 1) continue;
    require_room(size_of(gtypes), kMaxTypes, "(inferred) types", "MAX_TYPES");
    predicate.type = append_type("");
    gtypes[predicate.type].predicate = number;
  }
}

void split_initial_facts() {
  ginitial_predicate.resize(gpredicates.size());
  for (const Fact& fact : gfull_initial) {
    const PredicateEntry& predicate = gpredicates[fact.predicate];
    ginitial_predicate[fact.predicate].push_back(fact);
    if (!predicate.is_static()) ginitial.push_back(fact);
    if (predicate.type != kNoType) gtypes[predicate.type].add(fact.args[0]);
  }
  std::ranges::reverse(ginitial);
}

void split_initial_values() {
  ginitial_function.resize(gfunctions.size());
  for (const FluentValue& entry : gfull_fluents_initial) {
    ginitial_function[entry.fluent.function].push_back(entry);
    if (gfunctions[entry.fluent.function].is_changed) gf_initial.push_back(entry);
    // A repeated fluent gets back its old number, so its first value stays: after 3 and then 5 for
    // one fluent, `initial_value` gives 3, though `ginitial_function` lists both.
    if (valued_fluents.insert(entry.fluent) == size_of(initial_values)) initial_values.push_back(entry.value);
  }
  std::ranges::reverse(gf_initial);
}

// (= a ?x) may turn out equal or different, while (= ?x ?x) can only be equal.
bool may_be_equal(const Fact& fact) { return fact.args[0] == fact.args[1] || !is_ground(fact); }
bool may_differ(const Fact& fact) { return fact.args[0] != fact.args[1]; }

}  // namespace

void add_initial_fact(const Fact& fact) {
  // A new fact gets the next free number, which equals the length of the list while both grow
  // together. With three facts listed, a new one gets 3 and is appended; a repeat gets a lower
  // number.
  if (initial_facts.insert(fact) == size_of(gfull_initial)) gfull_initial.push_back(fact);
}

void collect_inertia_information() {
  for (PredicateEntry& predicate : gpredicates) {
    predicate.is_added = predicate.is_deleted = is_preference_bookkeeping(predicate.name);
  }
  for (int number = 0; in_numeric_dialect() && number < size_of(gfunctions); ++number) {
    FunctionEntry& function = gfunctions[number];
    function.is_changed = number <= kActionDurationFunction || is_preference_bookkeeping(function.name);
  }
  for (const Operator& op : goperators) {
    for (const Effect& effect : op.effects) {
      for (const Literal& literal : effect.effects) {
        PredicateEntry& predicate = gpredicates[literal.fact.predicate];
        (literal.negated ? predicate.is_deleted : predicate.is_added) = true;
      }
      for (const NumericEffect& change : effect.numeric_effects) gfunctions[change.fluent.function].is_changed = true;
    }
  }
}

// The marks come first, because the later steps ask which predicates are static. Types are made
// before the facts are split, since the split fills them with objects.
void do_inertia_preprocessing_step_1() {
  collect_inertia_information();
  show(Dump::Inertia);
  infer_types();
  split_initial_facts();
  if (in_numeric_dialect()) split_initial_values();
  show(Dump::SplitInitialState);
}

bool initially_true(const Fact& fact) {
  const int complement = gpredicates[fact.predicate].complement_of;
  // A twin is answered through the predicate it complements: its fact holds exactly where that
  // atom is absent from the table.
  if (complement != kNoPredicate) return initial_facts.find(complement, args_of(fact)) == AtomTable::kAbsent;
  return initial_facts.find(fact) != AtomTable::kAbsent;
}

std::optional<double> initial_value(const Fluent& fluent) {
  const int number = valued_fluents.find(fluent);
  if (number == AtomTable::kAbsent) return std::nullopt;
  return initial_values[number];
}

// A pattern without constants projects to an empty key and so matches every fact of its predicate.
// Repeated variables are not compared: (p ?x ?x) also matches (p a b).
std::span<const int> initial_facts_matching(const Fact& pattern) {
  const Projection& projection = projection_for(pattern);
  Arguments storage;
  const int key = projection.keys.find(pattern.predicate, project(pattern, pattern, storage));
  if (key == AtomTable::kAbsent) return {};
  return projection.facts[key];
}

bool possibly_positive(const Fact& fact) {
  if (fact.predicate == kEqualPredicate) return may_be_equal(fact);
  if (fact.predicate == kNotEqualPredicate) return may_differ(fact);
  const PredicateEntry& predicate = gpredicates[fact.predicate];
  if (predicate.is_added) return true;
  if (is_ground(fact)) return initially_true(fact);
  // The list of a static twin stays empty, so finding no match there would prove nothing; a twin's
  // atom with variables counts as possible.
  return predicate.is_twin() || !initial_facts_matching(fact).empty();
}

bool possibly_negative(const Fact& fact) {
  if (fact.predicate == kEqualPredicate) return may_differ(fact);
  if (fact.predicate == kNotEqualPredicate) return may_be_equal(fact);
  return gpredicates[fact.predicate].is_deleted || !is_ground(fact) || !initially_true(fact);
}

}  // namespace korvex
