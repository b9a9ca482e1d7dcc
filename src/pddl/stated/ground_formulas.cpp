/*
 * Turns formulas of the stated task into flat records of conditions, terms and cells that refer to
 * each other by index. Grounding replaces variables by the objects in bindings, moves negation
 * down to the atoms and comparisons, and folds what the initial state settles for good. Each
 * remaining atom or fluent gets one cell, shared by its readers. Derived atoms are only queued
 * when their cell is made, and define_derived_atoms grounds their rules afterwards, which may
 * queue more. Each definition is then walked to record in the cells it reads who reads them.
 */
#include "pddl/stated/ground_formulas.h"

#include <algorithm>

#include "support/containers.h"
#include "support/scoped_value.h"

namespace korvex::stated {
namespace {

using Kind = ConditionNode::Kind;

Condition constant(bool value) { return value ? kTrue : kFalse; }

double initial_value(int symbol, std::span<const int> objects) {
  const Symbol& declared = gstated.symbols[symbol];
  // A derived atom is not looked up and counts as false here, since its value comes from its
  // rules. An absent fluent is undefined, while an absent atom is false.
  const int tuple = declared.is_derived() ? TupleTable::kAbsent : gstated.initial.find(symbol, objects);
  if (tuple != TupleTable::kAbsent) return gstated.initial_values[tuple];
  return declared.numeric ? kUndefined : 0;
}

}  // namespace

// A conjunction or disjunction under construction, which folds constant parts.
class GroundFormulas::Junction {
 public:
  // Open junctions share open_parts_ as a stack, each owning what lies above its base_. An inner
  // junction must therefore finish before the outer one adds its result.
  Junction(GroundFormulas& owner, bool conjunctive, bool unordered = false)
      : owner_(owner), neutral_(constant(conjunctive)), base_(owner.open_parts_.size()), unordered_(unordered) {}

  // False once later parts cannot matter.
  bool add(Condition part) {
    // True adds nothing to a conjunction, nor false to a disjunction.
    if (part == neutral_) return true;
    const bool numeric = owner_.conditions_[part].numeric;
    // The outcome is already settled, so only parts with a comparison in them are still kept.
    if (decided_) {
      if (numeric) owner_.open_parts_.push_back(part);
      numeric_ |= numeric;
      return true;
    }
    const bool decisive = part == kTrue || part == kFalse;
    // Conditions are read from left to right, and an earlier comparison may need an undefined value.
    if (decisive && !numeric_) owner_.open_parts_.resize(base_);
    numeric_ |= numeric;
    owner_.open_parts_.push_back(part);
    // A quantifier's later comparisons may still be read first.
    decided_ = decisive && unordered_;
    // False makes the caller stop, which leaves the later parts of an ordered junction ungrounded.
    return !decisive || unordered_;
  }

  Condition finish() {
    const std::span<const Condition> parts = std::span(owner_.open_parts_).subspan(base_);
    // An empty conjunction is true and an empty disjunction false, and a single part needs no
    // record of its own.
    Condition result = parts.empty() ? neutral_ : parts.front();
    if (parts.size() > 1) {
      // The parts are copied as one block from first up to, but not including, second. Inner
      // junctions have already written theirs, so the blocks do not interleave.
      const int first = size_of(owner_.parts_);
      append(owner_.parts_, parts);
      result = owner_.add({.kind = neutral_ == kTrue ? Kind::And : Kind::Or,
                           .numeric = numeric_,
                           .first = first,
                           .second = size_of(owner_.parts_),
                           .unordered = unordered_});
    }
    owner_.open_parts_.resize(base_);
    return result;
  }

 private:
  GroundFormulas& owner_;
  Condition neutral_;
  std::size_t base_;
  bool unordered_;
  bool numeric_ = false;
  bool decided_ = false;  // by a constant part of an unordered junction
};

Condition GroundFormulas::add(const ConditionNode& node) {
  conditions_.push_back(node);
  return size_of(conditions_) - 1;
}

// The records made for the parts of a formula that folds to a constant are read by nothing, and a
// quantifier over tuples of objects would leave one for every tuple.
Condition GroundFormulas::condition(const Formula& formula, bool wanted) {
  const std::size_t num_conditions = conditions_.size();
  const std::size_t num_parts = parts_.size();
  const std::size_t num_terms = terms_.size();
  const Condition result = ground(formula, wanted);
  // Only these three tables are rolled back. Cells entered meanwhile stay, so their numbers keep
  // matching tuples_.
  if (result == kTrue || result == kFalse) {
    conditions_.resize(num_conditions);
    parts_.resize(num_parts);
    terms_.resize(num_terms);
  }
  return result;
}

Condition GroundFormulas::ground(const Formula& formula, bool wanted) {
  using enum Formula::Kind;
  switch (formula.kind) {
    // No record is made for a negation: the wanted value flips on the way down, so not (and a b)
    // becomes a disjunction of a and b, both wanted false.
    case Not: return condition(formula.parts[0], !wanted);
    case Atom: return literal(formula.atom, wanted);
    case Equal: {
      const std::span<const int> objects = bindings.resolved(formula.atom);
      return constant((objects.front() == objects.back()) == wanted);
    }
    case Compare:
      // Comparisons are not folded, even between two constants.
      return add({Kind::Compare, wanted, true, formula.comparator, term(formula.sides[0]), term(formula.sides[1])});
    case Forall:
    case Exists: {
      const Formula& body = formula.parts[0];
      Junction junction(*this, (formula.kind == Forall) == wanted, true);
      // An exists depends only on bindings that can make its body true, a forall only on those
      // that can make it false. This holds whichever value is wanted of the quantifier, so the
      // guide follows its kind and not wanted.
      bindings.for_each(formula.variables, body, formula.kind == Exists,
                        [&] { return junction.add(condition(body, wanted)); });
      return junction.finish();
    }
    case And:
    case Or: break;
  }
  const bool conjunctive = (formula.kind == And) == wanted;
  Junction junction(*this, conjunctive, defining_ && !conjunctive);
  for (const Formula& part : formula.parts) {
    if (!junction.add(condition(part, wanted))) break;
  }
  return junction.finish();
}

Condition GroundFormulas::literal(const Pattern& atom, bool wanted) {
  const Symbol& symbol = gstated.symbols[atom.symbol];
  if (symbol.is_static()) return constant((initial_value(atom.symbol, bindings.resolved(atom)) != 0) == wanted);
  if (!symbol.is_derived()) {
    const std::span<const int> objects = bindings.resolved(atom);
    const bool is_ground = std::ranges::none_of(objects, is_variable);
    // An atom that is false at the start and that nothing can add stays false. One that is true at
    // the start gets a cell, as it may be deleted.
    if (is_ground && initial_value(atom.symbol, objects) == 0 && !bindings.addable().can_add(atom.symbol, objects)) {
      return constant(!wanted);
    }
  }
  return add({.kind = Kind::Atom, .wanted = wanted, .first = cell(atom)});
}

Term GroundFormulas::term(const Expression& expression) {
  TermNode node{expression.operation, expression.number, expression.preference};
  if (!expression.operands.empty()) {
    // Operands are stored before the node that refers to them, and an operation is expected to
    // have two.
    node.first = term(expression.operands[0]);
    node.second = term(expression.operands[1]);
  } else if (expression.operation == Operation::Fluent) {
    const Pattern& fluent = expression.fluent;
    if (gstated.symbols[fluent.symbol].is_static()) {
      // A static fluent cannot change, so its initial value takes the place of a cell.
      node = {.number = initial_value(fluent.symbol, bindings.resolved(fluent))};
    } else {
      node.first = cell(fluent);
    }
  }
  terms_.push_back(node);
  return size_of(terms_) - 1;
}

int GroundFormulas::cell(const Pattern& pattern) {
  const std::span<const int> objects = bindings.resolved(pattern);
  const int number = tuples_.enter(pattern.symbol, objects);
  // A new tuple gets the next number, which equals the count of cells as long as both tables grow
  // together here.
  if (number == size_of(cells_)) {
    const Symbol& symbol = gstated.symbols[pattern.symbol];
    cells_.push_back({.initial = initial_value(pattern.symbol, objects), .stratum = symbol.stratum});
    if (symbol.is_derived()) derived_atoms_.push_back(number);
  }
  return number;
}

// Defining one atom may queue others, so the end is checked again on each turn. A later call goes
// on from defined_ and takes only atoms queued since.
void GroundFormulas::define_derived_atoms() {
  while (defined_ < derived_atoms_.size()) define(derived_atoms_[defined_++]);
}

// A derived atom is derived from every rule and every binding, and a reader may take any of them
// first, so each disjunction in its definition is read to its end.
void GroundFormulas::define(int atom) {
  const ScopedValue defining(defining_, true);
  Junction junction(*this, false, true);
  for (const Rule& rule : gstated.symbols[tuples_.symbol(atom)].rules) {
    // The match must come first, as it binds the head's variables that the body reads.
    if (bindings.match(rule.head, tuples_.arguments(atom)) && !junction.add(condition(rule.body))) break;
  }
  cells_[atom].definition = junction.finish();

  std::vector<std::pair<int, bool>> reads;
  collect_reads(cells_[atom].definition, reads);
  for (const auto [cell, wanted] : reads) {
    Cell& read = cells_[cell];
    // One atom is handled at a time, so if it is already a reader of this cell it is the last one.
    // Should atom 12 read cell 5 once as true and once as false, it is listed once, with wanted_by
    // false.
    if (read.readers.empty() || read.readers.back() != atom) {
      read.readers.push_back(atom);
      read.wanted_by.push_back(wanted);
    } else {
      read.wanted_by.back() &= wanted;
    }
  }
}

void GroundFormulas::collect_reads(Condition condition, std::vector<std::pair<int, bool>>& reads) const {
  const ConditionNode& node = conditions_[condition];
  if (node.kind == Kind::Atom) {
    reads.emplace_back(node.first, node.wanted);
  } else if (node.kind == Kind::Compare) {
    std::vector<int> read;
    collect_term_cells(node.first, read);
    collect_term_cells(node.second, read);
    // A change of a number may turn a comparison either way, so its cells never count as wanted
    // true.
    for (const int cell : read) reads.emplace_back(cell, false);
  } else {
    for (const Condition part : parts(node)) collect_reads(part, reads);
  }
}

// Unlike collect_reads, this drops the wanted value. A cell that is read twice is listed twice.
void GroundFormulas::collect_condition_cells(Condition condition, std::vector<int>& read) const {
  const ConditionNode& node = conditions_[condition];
  if (node.kind == Kind::Atom) {
    read.push_back(node.first);
  } else if (node.kind == Kind::Compare) {
    collect_term_cells(node.first, read);
    collect_term_cells(node.second, read);
  } else {
    for (const Condition part : parts(node)) collect_condition_cells(part, read);
  }
}

void GroundFormulas::collect_term_cells(Term term, std::vector<int>& read) const {
  const TermNode& node = terms_[term];
  if (node.operation == Operation::Fluent) read.push_back(node.first);
  // In a fluent, first is a cell and not a term, so the walk must stop before it follows the
  // operands.
  if (!is_arithmetic(node.operation)) return;
  collect_term_cells(node.first, read);
  collect_term_cells(node.second, read);
}

std::string GroundFormulas::cell_name(int cell) const {
  std::string name = "(" + gstated.symbols[tuples_.symbol(cell)].name;
  for (const int object : tuples_.arguments(cell)) name += " " + gstated.objects[object];
  return name + ")";
}

}  // namespace korvex::stated
