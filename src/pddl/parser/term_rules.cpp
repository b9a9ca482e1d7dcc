// Typed lists, argument lists and numeric expressions.
#include <span>
#include <unordered_set>
#include <utility>

#include "pddl/parser/rules.h"

namespace korvex {
namespace {

using enum TokenKind;

bool sees_term(const Reader& reader, Terms terms) {
  return (reader.sees(Name) && terms != Terms::Variables) || (reader.sees(Variable) && terms != Terms::Names);
}

TokenList read_type(Reader& reader) {
  // The line is taken before the type's tokens are consumed, because refuse_undeclared_types
  // reports it only after the reader has moved on.
  const int line = reader.current().line;
  const bool either_allowed = reader.numeric() || !reader.in_problem();
  // The first name after "(either" is read here and the others in read_arguments, so "(either a
  // b)" gives a list of two types. A plain type gives a list of one.
  TokenList type = either_allowed && reader.accept_open_word("EITHER")
                       ? read_arguments(reader, reader.expect(Name), Terms::Names)
                       : TokenList{std::string(reader.expect(Name))};
  for (const std::string& name : type) reader.used_types.push_back({name, line});
  return type;
}

std::optional<ParseExpKind> accept_arithmetic(Reader& reader) {
  if (reader.accept_open(Plus)) return ParseExpKind::Plus;
  if (reader.accept_open(Minus)) return ParseExpKind::Minus;
  if (reader.accept_open(Times)) return ParseExpKind::Times;
  if (reader.accept_open(Divide)) return ParseExpKind::Divide;
  return std::nullopt;
}

// Asked right after the first operand is read: a minus that closes there, as in "(- 5)", has no
// second operand to read.
bool is_negation(const Reader& reader, ParseExpKind kind) { return kind == ParseExpKind::Minus && reader.sees(Close); }

ParseExpNode read_duration_variable(Reader& reader) {
  reader.advance();
  if (!reader.numeric()) return {.kind = ParseExpKind::DurationVar};
  // In numeric reading the variable is replaced by a copy of the action's first duration value.
  // The action must be set and its duration already read, since front() needs an element.
  ParseExpNode copy = reader.action->duration.front().value;
  copy.stands_for_duration = true;
  return copy;
}

// A metric may sum tens of thousands of terms, and later stages recurse over it.
ParseExpNode balanced(ParseExpKind kind, std::span<ParseExpNode> terms) {
  // Halving keeps the terms in order and the nesting logarithmic: five terms split into three and
  // two. The span must not be empty, as zero terms would split into zero and zero without end, and
  // its nodes are moved from.
  if (terms.size() == 1) return std::move(terms.front());
  const std::size_t half = (terms.size() + 1) / 2;
  return operation(kind, balanced(kind, terms.first(half)), balanced(kind, terms.subspan(half)));
}

ParseExpNode read_metric_leaf(Reader& reader) {
  if (reader.sees(Number)) return number_exp(std::string(reader.advance()));
  if (reader.accept_open(IsViolated)) {
    return reader.closed(ParseExpNode{.kind = ParseExpKind::Violated, .atom = {std::string(reader.expect(Name))}});
  }
  // Both spellings, with and without parentheses, give the same head without arguments.
  if (reader.accept(TotalTime)) return head_exp({std::string(kTotalTimeName)});
  if (reader.accept_open(TotalTime)) return reader.closed(head_exp({std::string(kTotalTimeName)}));
  if (reader.numeric() && !reader.sees(Open)) reader.syntax_error();
  return read_function_head(reader, reader.numeric() ? Terms::Names : Terms::Both);
}

}  // namespace

TypedList read_typed_list(Reader& reader, Terms terms) {
  TypedList list;
  while (sees_term(reader, terms)) {
    // Members from this index on share the type that follows them: in "a b - t c", a and b get t,
    // while c has no type after it and gets the object type. An index stays valid when the list
    // grows and reallocates.
    const std::size_t group = list.size();
    while (sees_term(reader, terms)) list.push_back({std::string(reader.advance()), {}});
    const TokenList type = reader.accept(Minus) ? read_type(reader) : TokenList{std::string(kObjectType)};
    for (TypedName& member : std::span(list).subspan(group)) member.type = type;
  }
  return list;
}

// The supertypes under :types are declared by being named there, and `object` is always there.
void refuse_undeclared_types(const Reader& reader) {
  // The set holds views into the parsed types, which must stay unchanged while it is in use.
  std::unordered_set<std::string_view> declared = {kObjectType};
  for (const TypedName& type : gparsed.gparse_types) {
    declared.insert(type.name);
    declared.insert(type.type.begin(), type.type.end());
  }
  for (const auto& [name, line] : reader.used_types) {
    if (!declared.contains(name)) reader.refuse_line(line, "undeclared type " + name);
  }
}

TypedList read_variables(Reader& reader) {
  reader.expect(Open);
  return reader.closed(read_typed_list(reader, Terms::Variables));
}

TokenList read_arguments(Reader& reader, std::string_view name, Terms terms) {
  TokenList tokens;
  // The name comes first and its arguments follow, which is the layout that head_exp is given.
  tokens.emplace_back(name);
  while (sees_term(reader, terms)) tokens.emplace_back(reader.advance());
  return reader.closed(std::move(tokens));
}

ParseExpNode read_function_head(Reader& reader, Terms terms) {
  if (!reader.accept(Open)) return head_exp({std::string(reader.expect(Name))});
  return head_exp(read_arguments(reader, reader.expect(Name), terms));
}

ParseExpNode operation(ParseExpKind kind, ParseExpNode operand) {
  ParseExpNode node{.kind = kind};
  node.sons.push_back(std::move(operand));
  return node;
}

ParseExpNode operation(ParseExpKind kind, ParseExpNode left, ParseExpNode right) {
  ParseExpNode node = operation(kind, std::move(left));
  node.sons.push_back(std::move(right));
  return node;
}

ParseExpNode read_expression(Reader& reader, Operands operands) {
  if (reader.sees(Number)) return number_exp(std::string(reader.advance()));
  if (reader.sees(DurationVar) && operands == Operands::FunctionsAndDuration) return read_duration_variable(reader);
  if (const auto kind = accept_arithmetic(reader)) {
    ParseExpNode node = operation(*kind, read_expression(reader, operands));
    // The node already has its first son, so "(- 5)" only changes its kind, while "(- 5 2)" goes
    // on to a second son.
    if (is_negation(reader, *kind)) {
      node.kind = ParseExpKind::UnaryMinus;
    } else {
      node.sons.push_back(read_expression(reader, operands));
    }
    return reader.closed(std::move(node));
  }
  const bool bare_name_allowed = !reader.numeric() || !reader.in_problem();
  // Numbers and arithmetic have returned by now, so Operands::None still admits a constant
  // expression and refuses only functions.
  if (operands == Operands::None || (!reader.sees(Open) && !bare_name_allowed)) reader.unknown_construct();
  return read_function_head(reader, Terms::Both);
}

ParseExpNode read_metric_expression(Reader& reader) {
  const auto kind = accept_arithmetic(reader);
  if (!kind) return read_metric_leaf(reader);
  ParseExpNode first = read_metric_expression(reader);
  if (is_negation(reader, *kind)) return reader.closed(operation(ParseExpKind::UnaryMinus, std::move(first)));
  const bool takes_many = kind == ParseExpKind::Plus || kind == ParseExpKind::Times;
  std::vector<ParseExpNode> rest;
  // At least one more operand is read, so balanced never gets an empty span. For "(+ a b c d)", a
  // stays the left son and b, c, d become ((b + c) + d) on the right.
  do {
    rest.push_back(read_metric_expression(reader));
  } while (takes_many && !reader.sees(Close));
  return reader.closed(operation(*kind, std::move(first), balanced(*kind, rest)));
}

}  // namespace korvex
