/*
 * Each kind of name is numbered by a map from the name to its place in a vector of `gstated`, so a
 * map entry and its vector element must be made together. The constructor files the declared types
 * and objects first, because type lookups draw on them. From there `formula`, `formula_in` and
 * `expression` recurse over the parse tree and end in `pattern` and `terms`. Quantifiers pass
 * through `quantified`, whose `Scope` makes their variables known to `terms` just while the body
 * is translated.
 */
#include "pddl/stated/translation.h"

#include <unordered_set>

#include "support/containers.h"

namespace korvex::stated {
namespace {

using Kind = Formula::Kind;

Operation arithmetic_of(ParseExpKind kind) {
  switch (kind) {
    case ParseExpKind::Plus: return Operation::Plus;
    case ParseExpKind::Times: return Operation::Times;
    case ParseExpKind::Divide: return Operation::Divide;
    // Unary minus lands here too; `expression` gives it a left operand of its own.
    default: return Operation::Minus;
  }
}

bool compares_numbers(const Formula& formula) {
  // A comparison counts at any depth, so a negation or disjunction that merely contains one is
  // moved as well.
  return formula.kind == Kind::Compare || std::ranges::any_of(formula.parts, compares_numbers);
}

// Under a quantifier the facts select the bindings, and only those need defined values.
void put_comparisons_last(Formula& formula) {
  if (formula.kind == Kind::Forall || formula.kind == Kind::Exists) return;  // done when it was made
  for (Formula& part : formula.parts) put_comparisons_last(part);
  // The partition is stable: parts [comparison, atom A, negated comparison, atom B] become [A, B,
  // comparison, negated comparison].
  std::ranges::stable_partition(formula.parts, [](const Formula& part) { return !compares_numbers(part); });
}

}  // namespace

Phase phase_of(Timing timing) {
  if (timing == Timing::OverAll) return kDuring;
  // A condition without any timing counts as one at the start.
  return timing == Timing::AtEnd ? kEnd : kStart;
}

// A variable's number is its index in `gstated.variable_types`, which grows with every scope and
// is not cut back when the scope ends, so two scopes never share a number. Only the name goes out
// of sight. As the destructor drops the last entries of `visible_`, scopes must end in the reverse
// order of their making. The names are views into `declared`, which has to outlive the scope.
Translator::Scope::Scope(Translator& translator, const TypedList& declared) : translator_(translator) {
  for (const TypedName& variable : declared) {
    variables_.push_back(size_of(gstated.variable_types));
    gstated.variable_types.push_back(translator.type(variable));
    translator.visible_.emplace_back(variable.name, variables_.back());
  }
}

// Both multimaps hold views of strings inside `gparsed`, so its lists must stay unchanged for as
// long as the translator is used.
Translator::Translator() {
  for (const TypedName& subtype : gparsed.gparse_types) {
    for (const std::string& supertype : subtype.type) subtypes_.emplace(supertype, subtype.name);
  }
  for (const TypedList* list : {&gparsed.gparse_constants, &gparsed.gparse_objects}) {
    for (const TypedName& declared : *list) {
      const int number = object(declared.name);
      // Filing everything under the root type as well spares a lookup of that type from depending
      // on declared subtype links.
      declared_members_.emplace(kObjectType, number);
      for (const std::string& type_name : declared.type) declared_members_.emplace(type_name, number);
    }
  }
}

int Translator::object(const std::string& name) {
  // The size is taken before the name is appended, so it is the index that the name is about to
  // fill.
  const auto [entry, is_new] = gstated.object_numbers.try_emplace(name, size_of(gstated.objects));
  if (is_new) gstated.objects.push_back(name);
  return entry->second;
}

int Translator::preference(const std::string& name) {
  const auto [entry, is_new] = preferences_.try_emplace(name, size_of(gstated.preference_names));
  if (is_new) gstated.preference_names.push_back(name);
  return entry->second;
}

int Translator::type(const TypedName& declared) {
  const auto [entry, is_new] = types_.try_emplace(declared.type_name(), size_of(gstated.types));
  // The members are worked out once per type name. That is enough, since `declared_members_` gains
  // nothing after the constructor.
  if (is_new) gstated.types.push_back(objects_of(declared.type));
  return entry->second;
}

// Walks down from the given types through their subtypes and gathers the members on the way;
// several names give the union. With object 3 declared as a truck, object 1 as a vehicle and truck
// below vehicle, asking for vehicle gives {1, 3}.
std::vector<int> Translator::objects_of(const TokenList& type_names) const {
  std::vector<int> objects;
  std::vector<std::string_view> open(type_names.begin(), type_names.end());
  std::unordered_set<std::string_view> seen;
  while (!open.empty()) {
    const std::string_view name = open.back();
    open.pop_back();
    // Ends the walk even if types are declared in a circle, and visits a type with two supertypes
    // once.
    if (!seen.insert(name).second) continue;
    for (auto [at, end] = declared_members_.equal_range(name); at != end; ++at) objects.push_back(at->second);
    for (auto [at, end] = subtypes_.equal_range(name); at != end; ++at) open.push_back(at->second);
  }
  // An object declared with several types may have been gathered more than once.
  sort_unique(objects);
  return objects;
}

std::vector<int> Translator::terms(std::span<const std::string> names) {
  std::vector<int> coded;
  coded.reserve(names.size());
  for (const std::string& name : names) {
    const auto variable =
        std::find_if(visible_.rbegin(), visible_.rend(), [&](const auto& entry) { return entry.first == name; });
    // A name that is no visible variable is taken for an object, and gets a new number if it was
    // not declared.
    coded.push_back(variable == visible_.rend() ? object(name) : encode_variable(variable->second));
  }
  return coded;
}

Pattern Translator::pattern(const TokenList& tokens, bool numeric) {
  // Predicates and functions have separate maps but share the numbering of `gstated.symbols`, so a
  // predicate and a function of the same name are two symbols. `tokens` must hold at least the
  // name.
  const auto [entry, is_new] = (numeric ? functions_ : predicates_).try_emplace(tokens[0], size_of(gstated.symbols));
  if (is_new) gstated.symbols.push_back({.name = tokens[0], .numeric = numeric});
  return {entry->second, terms(std::span(tokens).subspan(1))};
}

Expression Translator::expression(const ParseExpNode& node) {
  // These two tests come before the switch because they overrule the node's kind.
  if (node.stands_for_duration) return {.operation = Operation::Duration};
  if (node.is_total_time()) return {.operation = Operation::TotalTime};
  switch (node.kind) {
    case ParseExpKind::Number: return {.number = node.number()};
    case ParseExpKind::FunctionHead: return {.operation = Operation::Fluent, .fluent = fluent(node.atom)};
    case ParseExpKind::Violated: return {.operation = Operation::Violations, .preference = preference(node.atom[0])};
    case ParseExpKind::DurationVar: return {.operation = Operation::Duration};

    // Continuous change has no place in a replay of happenings, so no plan may depend on it.
    case ParseExpKind::ExpTimesTime:
    case ParseExpKind::TimeTimesExp:
    case ParseExpKind::TimeVar: return {.number = kUndefined};
    default: break;
  }
  Expression result{.operation = arithmetic_of(node.kind)};
  // Unary minus keeps the shape of a subtraction: a default expression stands on the left, and
  // `leftson()` is not asked for.
  result.operands.push_back(node.kind == ParseExpKind::UnaryMinus ? Expression{} : expression(node.leftson()));
  result.operands.push_back(expression(node.rightson()));
  return result;
}

Formula Translator::quantified(const PlNode& node, Kind kind, const auto& translate_body) {
  // Must be open before the body is translated, or the variables in it would be numbered as
  // objects.
  const Scope scope(*this, node.parse_vars);
  Formula result{.kind = kind, .variables = scope.variables()};
  result.parts.push_back(translate_body(node.son()));
  put_comparisons_last(result.parts[0]);
  return result;
}

Formula Translator::formula(const PlNode& node) {
  if (node.preference != kNoPreference) return {};
  const auto translate = [this](const PlNode& son) { return formula(son); };
  Formula result;
  switch (node.connective) {
    case Connective::Atom:
      // The first token is skipped, so equality never takes up a symbol number.
      if (node.is_equality()) return {.kind = Kind::Equal, .atom = {.args = terms(std::span(node.atom).subspan(1))}};
      return {.kind = Kind::Atom, .atom = atom(node.atom)};
    case Connective::Comp:
      return {.kind = Kind::Compare, .comparator = node.comp, .sides = {expression(node.lh()), expression(node.rh())}};
    case Connective::All: return quantified(node, Kind::Forall, translate);
    case Connective::Ex: return quantified(node, Kind::Exists, translate);
    case Connective::Not: result.kind = Kind::Not; break;
    // With no sons to add, this becomes a disjunction of nothing, which cannot hold.
    case Connective::False:
    case Connective::Or: result.kind = Kind::Or; break;
    default: break;
  }
  for (const PlNode& son : node.sons) result.parts.push_back(formula(son));
  return result;
}

// Descends through untimed conjunctions and universal quantifiers until a node settles the phase.
// Of (and (at start p) (over all q) r), `kDuring` gets q alone, while `kStart` gets p and the
// untimed r. Each call translates the quantifiers afresh, so the phases have variables of their
// own.
Formula Translator::formula_in(Phase phase, const PlNode& node) {
  if (node.preference != kNoPreference) return {};
  const auto translate = [&](const PlNode& son) { return formula_in(phase, son); };
  if (node.timing == Timing::None && node.is(Connective::All)) return quantified(node, Kind::Forall, translate);
  if (node.timing == Timing::None && node.is(Connective::And)) {
    Formula result;
    for (const PlNode& son : node.sons) {
      // Parts that ask nothing in this phase are dropped; if none remain, the result is the
      // default formula, which counts as true.
      if (Formula part = translate(son); !part.is_true()) result.parts.push_back(std::move(part));
    }
    return result;
  }
  return phase_of(node.timing) == phase ? formula(node) : Formula{};
}

}  // namespace korvex::stated
