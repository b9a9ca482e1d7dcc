#include "plans/check/world.h"

#include <cmath>
#include <utility>

namespace korvex::stated {

bool compare(Comparator comparator, double left, double right, double slack) {
  switch (comparator) {
    case Comparator::Less: return left < right;
    case Comparator::LessEqual: return left - right <= slack;
    case Comparator::GreaterEqual: return right - left <= slack;
    case Comparator::Greater: return left > right;
    default: return std::abs(left - right) <= slack;
  }
}

World::World(const GroundFormulas& formulas)
    : formulas_(&formulas), suspects_(gstated.strata), suspected_(formulas.cells().size()) {
  values_.reserve(formulas.cells().size());
  for (const Cell& cell : formulas.cells()) values_.push_back(cell.initial);
  for (const int atom : formulas.derived_atoms()) suspect(atom);
  derive();
}

bool World::holds(Condition condition, const Context& context) {
  using enum ConditionNode::Kind;
  const ConditionNode& node = formulas_->condition_node(condition);
  if (node.kind == Atom) return (values_[node.first] != 0) == node.wanted;
  if (node.kind == Compare) {
    return compare(node.comparator, value(node.first, context), value(node.second, context), context.slack) ==
           node.wanted;
  }
  const bool decisive = node.kind == Or;
  const bool reads_every_comparison = node.unordered && node.numeric;
  bool decided = false;
  for (const Condition part : formulas_->parts(node)) {
    if (decided && !formulas_->condition_node(part).numeric) continue;
    if (holds(part, context) != decisive) continue;
    if (!reads_every_comparison) return decisive;
    decided = true;
  }
  return decided ? decisive : !decisive;
}

double World::value(Term term, const Context& context) {
  const TermNode& node = formulas_->term_node(term);
  double result = node.number;
  switch (node.operation) {
    case Operation::Number: break;
    case Operation::Fluent: result = values_[node.first]; break;
    case Operation::Duration: result = context.duration; break;
    case Operation::TotalTime: result = context.total_time; break;
    case Operation::Violations:
      result = context.violations.empty() ? 0 : static_cast<double>(context.violations[node.first]);
      break;
    default: result = calculate(node.operation, value(node.first, context), value(node.second, context));
  }
  met_undefined_ |= !std::isfinite(result);
  return result;
}

void World::set(int cell, double value) {
  met_undefined_ |= std::isnan(value);
  if (values_[cell] != value) touched_.push_back(cell);
  values_[cell] = value;
}

// An atom that a reader wants true can only have made it true by rising, or false by falling, so
// a reader that already agrees is left alone. Without that, every step that adds a link would
// withdraw and derive again all that the link's end reaches.
void World::derive() {
  changed_.swap(touched_);
  touched_.clear();
  for (const int cell : changed_) {
    const Cell& changed = formulas_->cells()[cell];
    const bool rose = values_[cell] != 0;
    for (std::size_t i = 0; i < changed.readers.size(); ++i) {
      const int reader = changed.readers[i];
      if (!changed.wanted_by[i] || (values_[reader] != 0) != rose) suspect(reader);
    }
  }
  for (int stratum = 0; stratum < gstated.strata; ++stratum) derive_stratum(stratum);
}

void World::suspect(int atom) {
  if (!std::exchange(suspected_[atom], true)) suspects_[formulas_->cells()[atom].stratum].push_back(atom);
}

// Atoms may support each other in a circle, so every true suspect is withdrawn first, along with
// all that may rest on it. Then whatever still has a reason is derived anew.
void World::derive_stratum(int stratum) {
  const std::vector<Cell>& cells = formulas_->cells();
  std::vector<int>& suspects = suspects_[stratum];
  for (std::size_t i = 0; i < suspects.size(); ++i) {
    const int atom = suspects[i];
    if (values_[atom] == 0) continue;
    values_[atom] = 0;
    changed_.push_back(atom);
    for (const int reader : cells[atom].readers) {
      if (values_[reader] != 0 || cells[reader].stratum > stratum) suspect(reader);
    }
  }
  for (std::size_t i = 0; i < suspects.size(); ++i) {
    const int atom = suspects[i];
    suspected_[atom] = false;
    if (!holds(cells[atom].definition)) continue;
    values_[atom] = 1;
    changed_.push_back(atom);
    for (const int reader : cells[atom].readers) {
      if (values_[reader] == 0 || cells[reader].stratum > stratum) suspect(reader);
    }
  }
  suspects.clear();
}

}  // namespace korvex::stated
