/*
 * Collects what formulas read as patterns of atoms and tests whether the changes of one event
 * disturb another. ReadSet walks conditions and expressions, follows derived predicates into their
 * rules, and answers whether a ground atom fits a recorded pattern. The interference test looks at
 * the writer's changes but not at its reads, so a check in both directions takes a second call
 * with the arguments swapped.
 */
#include "footprint.h"

#include <algorithm>

#include "describe.h"

namespace {

// Indexed by Change::Kind, so the order must match that enumeration.
constexpr std::array<const char*, 7> kVerbs = {"assigns",     "increases", "decreases", "scales up",
                                               "scales down", "adds",      "deletes"};

bool isAdditive(Change::Kind kind) { return kind == Change::Increase || kind == Change::Decrease; }

}  // namespace

// Two additions or two deletions of a fact agree, as do increases and decreases in any mix. Two
// assignments do not commute, even if they assign the same value.
bool commute(Change::Kind a, Change::Kind b) {
  return a == Change::Add || a == Change::Delete ? a == b : isAdditive(a) && isAdditive(b);
}

void ReadSet::add(const Condition& condition, const Binding& binding) {
  if (condition.kind == Condition::Timed && condition.phase != phase_) return;
  if (condition.kind == Condition::Fact) add(condition.atom, binding);
  for (const Expression& side : condition.sides) add(side, binding);
  for (const Condition& part : condition.parts) add(part, binding);
}

void ReadSet::add(const Expression& expression, const Binding& binding) {
  if (expression.kind == Expression::Fluent) add(expression.fluent, binding);
  for (const Expression& operand : expression.operands) add(operand, binding);
}

void ReadSet::add(const Atom& atom, const Binding& binding) {
  std::vector<Term> pattern = atom.arguments;
  for (Term& term : pattern)
    if (term.isVariable && binding[term.id] != kUnbound) term = {false, binding[term.id]};
  const int stratum = task_.symbols[atom.symbol].stratum;
  // The pattern is stored before its rules are followed, so a recursive predicate ends when a
  // pattern comes up again.
  if (!patterns_[atom.symbol].insert(pattern).second || stratum < 0) return;

  Binding ruleBinding = binding;
  for (const Rule& rule : task_.strata[stratum].rules) {
    if (rule.head.symbol != atom.symbol) continue;
    // Carries the pattern's objects over to the rule's parameters. For (reach a ?y), the first
    // parameter becomes a and the second stays open.
    for (size_t i = 0; i < pattern.size(); ++i)
      ruleBinding[rule.parameters[i]] = pattern[i].isVariable ? kUnbound : pattern[i].id;
    add(rule.body, ruleBinding);
  }
}

bool ReadSet::contains(const GroundAtom& atom) const {
  // Each position is judged by itself, so a pattern with ?x twice also covers atoms with two
  // different objects.
  const auto covers = [this](const Term& term, int object) -> bool {
    return term.isVariable ? task_.typeOf(term.id).contains[object] : term.id == object;
  };
  const auto found = patterns_.find(atom.symbol);
  return found != patterns_.end() && std::ranges::any_of(found->second, [&](const std::vector<Term>& pattern) {
           return std::ranges::equal(pattern, atom.arguments, covers);
         });
}

std::optional<std::string> interference(const Task& task, const Footprint& writer, const Footprint& other) {
  for (const GroundChange& change : writer.changes) {
    const auto clash = [&](const char* otherVerb) {
      return std::string("the first ") + kVerbs[change.kind] + " " + describe(task, change.target) +
             ", which the second " + otherVerb;
    };
    if (other.reads.contains(change.target)) return clash("reads");
    for (const GroundChange& otherChange : other.changes)
      if (otherChange.target == change.target && !commute(change.kind, otherChange.kind))
        return clash(kVerbs[otherChange.kind]);
  }
  return std::nullopt;
}
