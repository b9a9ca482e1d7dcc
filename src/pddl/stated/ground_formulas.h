// Ground conditions and terms of the stated task, made on demand. What is static is folded away as
// they are made, so the rest reads only "cells": the atoms and fluents that can change. So is an atom
// that is false at the start and that nothing can add. A derived atom's rules are grounded once
// something reads it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "pddl/stated/bindings.h"

namespace korvex::stated {

// Numbers of `ConditionNode` and `TermNode` records.
using Condition = int;
using Term = int;

inline constexpr Condition kFalse = 0;
inline constexpr Condition kTrue = 1;

// Negations stand at the leaves only.
struct ConditionNode {
  enum class Kind : char { And, Or, Atom, Compare };

  Kind kind = Kind::And;
  bool wanted = true;    // false for a negated leaf
  bool numeric = false;  // it is, or contains, a comparison
  Comparator comparator = Comparator::None;
  int first = 0;  // the bounds of a junction's parts, an atom's cell, or a comparison's terms
  int second = 0;
  // A quantifier's junction, or a disjunction in a derived atom's definition: a reader may take any
  // of its parts first. So every comparison in it is read, also after the part that decides it.
  bool unordered = false;
};

struct TermNode {
  Operation operation = Operation::Number;
  double number = 0;
  int first = 0;  // the operands, a fluent's cell, or a preference
  int second = 0;
};

// An atom holds 0 or 1.
struct Cell {
  double initial = 0;
  Condition definition = kFalse;  // of a derived atom
  int stratum = 0;                // of a derived atom
  std::vector<int> readers = {};  // the derived atoms whose definitions read it
  // By reader: whether it reads this atom only as one that it wants true, so that the atom's rise
  // cannot make it false, nor its fall true.
  std::vector<std::uint8_t> wanted_by = {};
};

class GroundFormulas {
 public:
  Bindings bindings;

  // Under the present bindings.
  Condition condition(const Formula& formula) { return condition(formula, true); }
  Term term(const Expression& expression);
  int cell(const Pattern& pattern);

  // Grounds the rules of the derived atoms that have been met, and of those that they read.
  void define_derived_atoms();

  const ConditionNode& condition_node(Condition condition) const { return conditions_[condition]; }
  const TermNode& term_node(Term term) const { return terms_[term]; }
  std::span<const Condition> parts(const ConditionNode& junction) const {
    return std::span(parts_).subspan(junction.first, junction.second - junction.first);
  }

  const std::vector<Cell>& cells() const { return cells_; }
  const TupleTable& cell_tuples() const { return tuples_; }
  const std::vector<int>& derived_atoms() const { return derived_atoms_; }
  std::string cell_name(int cell) const;

  // Append the cells that are read, some perhaps more than once.
  void collect_condition_cells(Condition condition, std::vector<int>& read) const;
  void collect_term_cells(Term term, std::vector<int>& read) const;

 private:
  class Junction;

  Condition condition(const Formula& formula, bool wanted);
  Condition ground(const Formula& formula, bool wanted);
  Condition literal(const Pattern& atom, bool wanted);
  Condition add(const ConditionNode& node);
  void define(int atom);
  // Each cell that is read, with whether as an atom that is wanted true; perhaps more than once.
  void collect_reads(Condition condition, std::vector<std::pair<int, bool>>& reads) const;

  std::vector<ConditionNode> conditions_ = {{.kind = ConditionNode::Kind::Or}, {.kind = ConditionNode::Kind::And}};
  std::vector<Condition> parts_;
  std::vector<Condition> open_parts_;  // of the junctions under construction, innermost last
  std::vector<TermNode> terms_;
  TupleTable tuples_;
  std::vector<Cell> cells_;
  std::vector<int> derived_atoms_;
  std::size_t defined_ = 0;  // how many of them have their definitions
  bool defining_ = false;    // while a derived atom's definition is grounded
};

}  // namespace korvex::stated
