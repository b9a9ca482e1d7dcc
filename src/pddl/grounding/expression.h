// Coded numeric expressions, and the binding of variables in them and in atoms. The grounding
// stages and the final actions of the numeric front end fold them with the same rules.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "pddl/grounding/name_tables.h"
#include "pddl/numeric_codes.h"

namespace korvex {

// The object of each variable. A variable past the end is unbound, too.
using Binding = std::span<const int>;
inline constexpr int kUnbound = -1;

constexpr int bound_argument(int argument, Binding binding) {
  if (!is_variable(argument)) return argument;
  const int variable = decode_variable(argument);
  return variable < size_of(binding) && binding[variable] != kUnbound ? binding[variable] : argument;
}

// A `Fact` or `Fluent` with its bound variables replaced.
template <class Atom>
Atom instantiated(Atom atom, Binding binding) {
  for (int& argument : args_of(atom)) argument = bound_argument(argument, binding);
  return atom;
}

template <class Atom>
bool is_ground(const Atom& atom) {
  return std::ranges::none_of(args_of(atom), is_variable);
}

template <class Atom>
bool var_used_in(int variable, const Atom& atom) {
  return contains(args_of(atom), encode_variable(variable));
}

enum class ExpKind { FunctionHead, Number, UnaryMinus, Plus, Minus, Times, Divide };

struct ExpNode {
  ExpKind kind = ExpKind::Number;
  double value = 0;                // of a number
  Fluent fluent = {};              // of a function head
  std::vector<ExpNode> sons = {};  // the operands, left first

  bool is_number() const { return kind == ExpKind::Number; }
};

struct Comparison {
  Comparator comp = Comparator::None;
  ExpNode lh;
  ExpNode rh;
};

// A copy with the bound variables replaced, every ground static fluent that has an initial value
// turned into that number, and arithmetic on numbers carried out. A division by 0 is left standing.
// With an empty binding this just simplifies.
ExpNode instantiate_exp(const ExpNode& exp, Binding binding);
Comparison instantiate_comparison(const Comparison& comparison, Binding binding);

// The truth of a comparison between two numbers.
std::optional<bool> decided(const Comparison& comparison);

bool var_used_in_exp(int variable, const ExpNode& exp);

}  // namespace korvex
