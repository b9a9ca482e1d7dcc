// Actions, durative actions and the rules of derived predicates, with the operators that are
// compiled from them as they are read.
#include <algorithm>
#include <cstdio>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "pddl/parser/rules.h"
#include "support/brel.h"
#include "support/containers.h"

namespace korvex {
namespace {

using enum TokenKind;

void read_simple_duration(Reader& reader, Timing timing) {
  if (!reader.numeric()) {
    if (const Timing point = accept_time_point(reader); point != Timing::None) {
      read_simple_duration(reader, point);
      reader.expect(Close);
      return;
    }
  }
  const TokenKind relation = reader.head();
  const bool is_bound = relation == LessEqual || relation == GreaterEqual;
  reader.expect_open(is_bound && !reader.numeric() ? relation : Equal);
  reader.expect(DurationVar);
  ParseExpNode value = reader.closed(read_expression(reader, Operands::Functions));
  reader.action->duration.push_back({*comparator_of(relation), std::move(value), timing});
}

void read_duration(Reader& reader) {
  reader.action->duration.clear();
  const bool conjunction = !reader.numeric() && reader.accept_open(And);
  do {
    read_simple_duration(reader, Timing::None);
  } while (conjunction && !reader.accept(Close));
}

// A second precondition, condition, duration or effect would replace the first without a word, so
// that the action did what the file does not say. Variables may be added to.
void refuse_repeated_part(Reader& reader, std::vector<TokenKind>& held, const PlOperator& action) {
  const Token& part = reader.current();
  if (part.kind == Vars) return;
  if (std::ranges::find(held, part.kind) != held.end()) {
    reader.refuse_line(part.line, "the action " + action.name + " holds a second " + std::string(part.text));
  }
  held.push_back(part.kind);
}

void expect_part(Reader& reader, std::vector<TokenKind>& held, const PlOperator& action, TokenKind part) {
  refuse_repeated_part(reader, held, action);
  reader.expect(part);
}

void read_parts_in_any_order(Reader& reader, PlOperator& action) {
  std::vector<TokenKind> held;
  while (!reader.sees(Close)) {
    refuse_repeated_part(reader, held, action);
    if (reader.accept(Vars)) {
      append(action.params, read_variables(reader));
    } else if (reader.accept(Effect)) {
      action.effects = action.durative ? read_durative_effect(reader) : read_effect(reader);
    } else if (!action.durative) {
      reader.expect(Precondition);
      action.preconds = read_condition(reader, {read_formula, read_formula}).value_or(PlNode{});
    } else if (reader.accept(Duration)) {
      read_duration(reader);
    } else {
      reader.expect(Condition);
      action.preconds = read_durative_condition(reader);
    }
  }
}

// Adds `effect` to a conjunction, member by member if it is one itself.
void splice(PlNode& conjunction, PlNode effect) {
  if (!effect.is(Connective::And)) {
    conjunction.sons.push_back(std::move(effect));
    return;
  }
  for (PlNode& member : effect.sons) conjunction.sons.push_back(std::move(member));
}

// The duration becomes an effect, so that the ground action computes it like any other value.
void read_numeric_durative_parts(Reader& reader, PlOperator& action) {
  std::vector<TokenKind> held;
  expect_part(reader, held, action, Duration);
  read_duration(reader);
  expect_part(reader, held, action, Condition);
  action.preconds = read_durative_condition(reader);
  expect_part(reader, held, action, Effect);
  action.effects.sons.push_back(numeric_effect_node(
      NumericEffectKind::Assign, head_exp({std::string(kDurationFunction)}), action.duration.front().value));
  splice(action.effects, read_durative_effect(reader));
  if (!reader.sees(Close)) refuse_repeated_part(reader, held, action);
  Brel.durative_actions = true;
}

// Beyond this many preferences in one action, a step breaks one of them or all: the sets of them that
// a step may break double in number with each one.
constexpr std::size_t kMostPreferencesBrokenApart = 4;

void drop_preferences(PlNode& condition, std::span<const int> dropped) {
  if (condition.preference != kNoPreference && contains(dropped, condition.preference)) {
    condition = PlNode{.preference = condition.preference};
  }
  for (PlNode& son : condition.sons) drop_preferences(son, dropped);
}

// The variant needs none of the broken preferences to hold, keeps the others as conditions, and
// records that the broken ones were violated.
PlOperator violating_variant(const PlOperator& action, std::span<const PrefNode* const> broken) {
  PlOperator variant = action;
  variant.name = "+";
  variant.effects = PlNode{.connective = Connective::And};
  std::vector<std::string_view> names;
  for (const PrefNode* preference : broken) {
    variant.name += preference->name + '_';
    variant.broken_preferences.push_back(preference->number);
    variant.effects.sons.push_back(formula_node(Connective::Not, atom_node({preference->name})));
    if (contains(names, preference->pref_name)) continue;
    names.push_back(preference->pref_name);
    variant.effects.sons.push_back(numeric_effect_node(
        NumericEffectKind::Assign, head_exp({violation_function(preference->pref_name)}), number_exp("1")));
  }
  variant.name += action.name;
  drop_preferences(variant.preconds, variant.broken_preferences);
  splice(variant.effects, action.effects);
  return variant;
}

// Every set of the action's preferences but none, in the order of their bits; or, past the limit,
// each one alone and all together.
std::vector<std::vector<const PrefNode*>> breakable_sets(std::span<const PrefNode> preferences) {
  std::vector<std::vector<const PrefNode*>> sets;
  const std::size_t count = preferences.size();
  if (count > kMostPreferencesBrokenApart) {
    if (traces_at(1)) {
      std::printf("\nThe action %s states %zu preferences, more than %zu: its steps break one of them or all.\n",
                  preferences.front().owner.c_str(), count, kMostPreferencesBrokenApart);
    }
    for (const PrefNode& preference : preferences) sets.push_back({&preference});
    sets.emplace_back();
    for (const PrefNode& preference : preferences) sets.back().push_back(&preference);
    return sets;
  }
  for (std::size_t bits = 1; bits < (std::size_t{1} << count); ++bits) {
    std::vector<const PrefNode*>& set = sets.emplace_back();
    for (std::size_t index = 0; index < count; ++index) {
      if (bits & (std::size_t{1} << index)) set.push_back(&preferences[index]);
    }
  }
  return sets;
}

// The variant takes over the preferences as hard conditions.
PlOperator satisfying_variant(PlOperator& action, std::span<const PrefNode> preferences) {
  PlOperator variant = action;
  variant.name = "PREF_" + action.name;
  std::vector<int> numbers;
  for (const PrefNode& preference : preferences) numbers.push_back(preference.number);
  drop_preferences(action.preconds, numbers);
  return variant;
}

void add_operator(PlOperator op, OperatorKind kind) {
  op.kind = kind;
  if (op.durative) ++gparsed.gnum_das;
  gparsed.gloaded_ops.push_back(std::move(op));
}

void read_any_action(Reader& reader, bool durative) {
  reader.arm("action definition is not correct");
  const int line = reader.current().line;
  PlOperator action{.name = std::string(reader.expect(Name)), .durative = durative};
  // Two actions of one name would make a plan that names either of them.
  if (!reader.action_names.insert(action.name).second) {
    reader.refuse_line(line, "the domain defines the action " + action.name + " twice");
  }
  const ScopedValue current(reader.action, &action);
  const std::size_t known_preferences = gparsed.gloaded_preferences.size();
  if (reader.accept(Parameters)) action.params = read_variables(reader);
  action.number_of_real_params = size_of(action.params);
  if (durative && reader.numeric()) {
    read_numeric_durative_parts(reader, action);
  } else {
    read_parts_in_any_order(reader, action);
  }

  const std::span<const PrefNode> preferences = std::span(gparsed.gloaded_preferences).subspan(known_preferences);
  if (!preferences.empty() && reader.numeric()) {
    for (const std::vector<const PrefNode*>& broken : breakable_sets(preferences)) {
      add_operator(violating_variant(action, broken), OperatorKind::PreferenceVariant);
    }
  } else if (!preferences.empty() && !durative) {
    add_operator(satisfying_variant(action, preferences), OperatorKind::PreferenceVariant);
  }
  add_operator(std::move(action), OperatorKind::Action);
}

}  // namespace

void read_action(Reader& reader) { read_any_action(reader, false); }

void read_durative_action(Reader& reader) { read_any_action(reader, true); }

void read_derived_rule(Reader& reader) {
  reader.expect(Open);
  std::string predicate(reader.expect(Name));
  TypedList terms = reader.closed(read_typed_list(reader, reader.numeric() ? Terms::Variables : Terms::Both));
  PlNode body = read_formula(reader);
  ++gparsed.gnum_deripreds;
  if (reader.numeric()) {
    gparsed.gloaded_ops.push_back(rule_operator(gparsed.gnum_deripreds, predicate, std::move(terms), std::move(body)));
    Brel.derived_predicates = true;
    return;
  }
  TokenList head = atom_over(std::move(predicate), terms).atom;
  std::erase_if(terms, [](const TypedName& term) { return !term.name.starts_with('?'); });
  gparsed.gloaded_dps.push_back({std::move(head), std::move(terms), std::move(body)});
}

}  // namespace korvex
