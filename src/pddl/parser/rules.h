// The grammar rules that one file of the parser takes from another. Each starts at the first token
// of its construct and ends after the last, unless it says otherwise.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pddl/parse_tree.h"
#include "pddl/parser/reader.h"

namespace korvex {

// term_rules.cpp

enum class Terms { Names, Variables, Both };

TypedList read_typed_list(Reader& reader, Terms terms);

// Ends the run at the first type that the file has used and the domain does not declare.
void refuse_undeclared_types(const Reader& reader);

// A typed list of variables in parentheses.
TypedList read_variables(Reader& reader);

// The arguments after `name`, and the closing parenthesis.
TokenList read_arguments(Reader& reader, std::string_view name, Terms terms);

// What an expression may hold besides numbers and arithmetic.
enum class Operands { None, Functions, FunctionsAndDuration };

ParseExpNode read_function_head(Reader& reader, Terms terms);
ParseExpNode read_expression(Reader& reader, Operands operands);
ParseExpNode read_metric_expression(Reader& reader);
ParseExpNode operation(ParseExpKind kind, ParseExpNode operand);
ParseExpNode operation(ParseExpKind kind, ParseExpNode left, ParseExpNode right);

// formula_rules.cpp

std::optional<Comparator> comparator_of(TokenKind kind);
PlNode read_literal(Reader& reader, Terms terms);
PlNode read_formula(Reader& reader);

// A precondition, durative condition or goal, whose conjunctions and foralls may hold preferences.
// `read_item` reads any other member and `read_preferred` the body of a preference. Gives nothing
// for "()" and for a preference that is left out of the tree.
struct ConditionRules {
  PlNode (*read_item)(Reader&);
  PlNode (*read_preferred)(Reader&);
};
std::optional<PlNode> read_condition(Reader& reader, const ConditionRules& rules);

// The members of a conjunction or disjunction whose head has been passed.
template <class ReadMember>
PlNode read_members(Reader& reader, Connective connective, ReadMember read_member) {
  PlNode node{.connective = connective};
  while (!reader.accept(TokenKind::Close)) node.sons.push_back(read_member(reader));
  return node;
}

// The rest of a quantifier whose head has been passed. Each variable will get a node of its own.
template <class ReadBody>
PlNode read_quantified(Reader& reader, Connective connective, ReadBody read_body) {
  TypedList variables = read_variables(reader);
  const auto levels = reader.deepen(static_cast<int>(variables.size()));
  return reader.closed(quantifier_node(connective, std::move(variables), read_body(reader)));
}

// constraint_rules.cpp

// After "(preference": the name, if there is one.
std::string read_preference_name(Reader& reader);

// Records a preference, or a hard constraint when `pref_name` is empty, and gives its number.
int add_preference(Reader& reader, std::string pref_name, PrefSection section, ConNode body);

// The one constraint of a :constraints section.
void read_constraints(Reader& reader);

// effect_rules.cpp

PlNode read_effect(Reader& reader);
PlNode read_durative_condition(Reader& reader);
PlNode read_durative_effect(Reader& reader);

// "(at start" or "(at end", or None when neither is at hand.
Timing accept_time_point(Reader& reader);

// action_rules.cpp: each starts after its keyword and stops before its closing parenthesis.

void read_action(Reader& reader);
void read_durative_action(Reader& reader);
void read_derived_rule(Reader& reader);

// domain_rules.cpp and problem_rules.cpp: a whole file. They append to the lists of `gparsed` that
// are kept newest first, which the caller turns round before and after.

void read_domain(Reader& reader);
void read_problem(Reader& reader);

}  // namespace korvex
