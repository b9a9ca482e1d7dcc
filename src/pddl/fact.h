// Atoms and fluent heads, coded as numbers. The same records serve the lifted and the ground task.
#pragma once

#include <array>

namespace korvex {

inline constexpr int kMaxArity = 15;
inline constexpr int kMaxVars = 15;

// An argument of 0 or more is an object; variable k is written ~k. Unused places hold 0.
using Arguments = std::array<int, kMaxArity>;

constexpr bool is_variable(int argument) { return argument < 0; }
constexpr int encode_variable(int variable) { return ~variable; }
constexpr int decode_variable(int argument) { return ~argument; }

// Predicates that no domain declares. The numeric front end has equality as predicate 0 instead.
inline constexpr int kEqualPredicate = -1;
inline constexpr int kNotEqualPredicate = -2;
inline constexpr int kGoalReachedPredicate = -3;  // what the goal actions of a disjunctive goal add

inline constexpr int kNoFunction = -1;  // of a fluent that the program makes

struct Fact {
  int predicate = 0;
  Arguments args = {};

  bool operator==(const Fact&) const = default;
};

struct Fluent {
  int function = 0;
  Arguments args = {};

  bool operator==(const Fluent&) const = default;
};

}  // namespace korvex
