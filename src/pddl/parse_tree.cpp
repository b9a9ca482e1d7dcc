/*
 * Builds parse-tree nodes and the names derived from them. The builders take their parts by value
 * and move them on, so a caller that moves its trees in avoids a deep copy. The two-sided nodes
 * share one helper, and the operator for a derived rule is put together from the same pieces.
 */
#include "pddl/parse_tree.h"

#include <cstdlib>
#include <utility>

#include "support/containers.h"

namespace korvex {
namespace {

PlNode node_with_sides(Connective connective, ParseExpNode lh, ParseExpNode rh) {
  PlNode node{.connective = connective};
  // The order matters: `lh()` reads the first side and `rh()` the last.
  node.sides.reserve(2);
  node.sides.push_back(std::move(lh));
  node.sides.push_back(std::move(rh));
  return node;
}

}  // namespace

std::string TypedName::type_name() const {
  // An empty list takes the composite path too and gives plain "EITHER".
  if (type.size() == 1) return type.front();
  std::string composite = "EITHER";
  for (const std::string& member : type) composite.append("~").append(member);
  return composite;
}

// Needs a token in `atom`. "2.50" gives 2.5, and text that does not start with a number gives 0.
double ParseExpNode::number() const { return std::strtod(atom.front().c_str(), nullptr); }

ParseExpNode number_exp(std::string text) { return {.kind = ParseExpKind::Number, .atom = {std::move(text)}}; }

ParseExpNode head_exp(TokenList head) { return {.kind = ParseExpKind::FunctionHead, .atom = std::move(head)}; }

PlNode atom_node(TokenList atom) { return {.connective = Connective::Atom, .atom = std::move(atom)}; }

PlNode comparison_node(Comparator comp, ParseExpNode lh, ParseExpNode rh) {
  PlNode node = node_with_sides(Connective::Comp, std::move(lh), std::move(rh));
  node.comp = comp;
  return node;
}

PlNode numeric_effect_node(NumericEffectKind neft, ParseExpNode head, ParseExpNode value) {
  PlNode node = node_with_sides(Connective::Nef, std::move(head), std::move(value));
  node.neft = neft;
  return node;
}

PlNode quantifier_node(Connective connective, TypedList variables, PlNode body) {
  PlNode node = formula_node(connective, std::move(body));
  node.parse_vars = std::move(variables);
  return node;
}

PlNode atom_over(std::string predicate, const TypedList& variables) {
  TokenList atom = {std::move(predicate)};
  for (const TypedName& variable : variables) atom.push_back(variable.name);
  return atom_node(std::move(atom));
}

PlOperator rule_operator(int number, const std::string& predicate, TypedList params, PlNode body) {
  // Built while `params` is still whole, since the initialiser below moves it away. The count
  // there is also taken before the move, because members are initialised in the order written.
  PlNode effects = formula_node(Connective::And, atom_over(predicate, params));
  return {.name = "deripred-" + std::to_string(number) + '>' + predicate,
          .kind = OperatorKind::DerivedRule,
          .number_of_real_params = size_of(params),
          .params = std::move(params),
          .preconds = std::move(body),
          .effects = std::move(effects)};
}

// The preference's number is not part of the name, so preferences that share a name share one
// function.
std::string violation_function(std::string_view pref_name) { return std::string("_").append(pref_name).append("_VIO"); }

}  // namespace korvex
