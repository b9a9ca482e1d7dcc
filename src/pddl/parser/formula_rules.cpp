// Literals, formulas, and the conditions that may hold preferences.
#include <utility>

#include "pddl/parser/rules.h"
#include "support/brel.h"
#include "support/containers.h"

namespace korvex {
namespace {

using enum TokenKind;

PlNode read_atom(Reader& reader, Terms terms) {
  reader.expect(Open);
  // In the numeric dialect '=' is an atom's name only where Terms::Both is asked for; otherwise
  // expect(Name) refuses it.
  const bool equality = reader.sees(Equal) && (terms == Terms::Both || !reader.numeric());
  return atom_node(read_arguments(reader, equality ? reader.advance() : reader.expect(Name), terms));
}

// After "(=": whether objects are compared. Two bare names are functions without arguments, except
// in a problem of the numeric dialect, which has no such shorthand.
bool equates_objects(const Reader& reader) {
  if (!reader.sees(Name)) return reader.sees(Variable);
  // (= a ?x) compares objects, (= a b) by default functions, and (= (f) 3) was answered above,
  // because it goes on with '(' and not a name.
  const TokenKind second = reader.following().kind;
  return second == Variable || second == Close || (reader.numeric() && reader.in_problem());
}

PlNode read_comparison(Reader& reader, Comparator comparator) {
  reader.expect_open(reader.head());
  if (comparator == Comparator::Equal && equates_objects(reader)) {
    return atom_node(read_arguments(reader, kEqualityName, Terms::Both));
  }
  ParseExpNode left = read_expression(reader, Operands::Functions);
  return reader.closed(comparison_node(comparator, std::move(left), read_expression(reader, Operands::Functions)));
}

PlNode read_negation(Reader& reader) {
  PlNode node = formula_node(Connective::Not, read_formula(reader));
  // (not (p)) leaves the flag alone; (not (and ...)) sets it.
  if (reader.numeric() && !node.son().is(Connective::Atom)) Brel.negative_preconditions = true;
  return reader.closed(std::move(node));
}

PlNode read_implication(Reader& reader) {
  // (imply a b) is stored as (or (not a) b). The negation is a level that the text does not show,
  // so it is counted here.
  const auto negation = reader.deepen(1);
  PlNode unless = formula_node(Connective::Not, read_formula(reader));
  return reader.closed(formula_node(Connective::Or, std::move(unless), read_formula(reader)));
}

// Any formula but a conjunction or a forall.
PlNode read_formula_item(Reader& reader) {
  // head() only looks: read_atom and read_comparison take the '(' themselves, while the rules
  // below start behind the keyword.
  if (reader.head() == Name) return read_atom(reader, Terms::Both);
  if (const auto comparator = comparator_of(reader.head())) return read_comparison(reader, *comparator);
  if (reader.accept_open(Not)) return read_negation(reader);
  if (reader.accept_open(Or)) return read_members(reader, Connective::Or, read_formula);
  if (reader.accept_open(Imply)) return read_implication(reader);
  if (reader.accept_open(Exists)) return read_quantified(reader, Connective::Ex, read_formula);
  reader.unknown_construct();
}

std::optional<PlNode> read_preference(Reader& reader, const ConditionRules& rules) {
  std::string name = read_preference_name(reader);
  PlNode body = reader.closed(rules.read_preferred(reader));
  const PrefSection section = reader.in_problem() ? PrefSection::Goals : PrefSection::Precondition;
  // The record's copy of the body is made before the number is put on `body`, so the copy does not
  // carry that number.
  body.preference = add_preference(reader, std::move(name), section, {.cond1 = body});
  if (!reader.in_problem() || !reader.numeric()) return body;
  // In a problem of the numeric dialect the record alone keeps the body, so nothing is left for
  // the goal. Under a forall a node with just the number stays in its place.
  if (reader.enclosing_variables.empty()) return std::nullopt;
  return PlNode{.preference = body.preference};
}

PlNode read_conjoined_conditions(Reader& reader, const ConditionRules& rules) {
  PlNode node{.connective = Connective::And};
  while (!reader.accept(Close)) {
    // Members that come back empty are dropped, so (and ()) ends as a conjunction without sons.
    if (auto member = read_condition(reader, rules)) node.sons.push_back(std::move(*member));
  }
  return node;
}

PlNode read_universal_condition(Reader& reader, const ConditionRules& rules) {
  TypedList variables = read_variables(reader);
  const auto levels = reader.deepen(size_of(variables));
  const ScopedValue outer(reader.enclosing_variables);
  // add_preference copies this list into the parameters of a goal preference, so it must be
  // extended before the body is read.
  append(reader.enclosing_variables, variables);
  PlNode body = read_condition(reader, rules).value_or(PlNode{});
  return reader.closed(quantifier_node(Connective::All, std::move(variables), std::move(body)));
}

}  // namespace

std::optional<Comparator> comparator_of(TokenKind kind) {
  switch (kind) {
    case Less: return Comparator::Less;
    case LessEqual: return Comparator::LessEqual;
    case Equal: return Comparator::Equal;
    case GreaterEqual: return Comparator::GreaterEqual;
    case Greater: return Comparator::Greater;
    default: return std::nullopt;
  }
}

PlNode read_literal(Reader& reader, Terms terms) {
  // Only an atom may follow: a second `not` fails in read_atom.
  if (reader.accept_open(Not)) return reader.closed(formula_node(Connective::Not, read_atom(reader, terms)));
  return read_atom(reader, terms);
}

PlNode read_formula(Reader& reader) {
  if (reader.accept_open(And)) return read_members(reader, Connective::And, read_formula);
  if (!reader.accept_open(Forall)) return read_formula_item(reader);
  // In a numeric domain the body of a forall may not be a conjunction or another forall;
  // read_formula_item ends both as unknown constructs.
  const bool item_only = reader.numeric() && !reader.in_problem();
  return read_quantified(reader, Connective::All, item_only ? read_formula_item : read_formula);
}

// An empty result stands for `()` or for a preference that lives only in its record. The recursion
// runs through `and` and `forall`, so a preference may stand under either; other forms go to
// read_item.
std::optional<PlNode> read_condition(Reader& reader, const ConditionRules& rules) {
  if (reader.accept_open(Close)) return std::nullopt;
  if (reader.accept_open(And)) return read_conjoined_conditions(reader, rules);
  if (reader.accept_open(Forall)) return read_universal_condition(reader, rules);
  if (reader.accept_open(Preference)) return read_preference(reader, rules);
  return rules.read_item(reader);
}

}  // namespace korvex
