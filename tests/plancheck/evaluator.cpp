/*
 * Decides whether formulas hold in the current state and finds the variable bindings that make
 * them true or false. Formulas whose variables are all bound are evaluated by plain recursion
 * through holds and value. Formulas with unbound variables go through search, which extends the
 * shared binding step by step and hands each solution to a callback, so that a join is a chain of
 * nested callbacks. Both paths call derive before they read a predicate, which fills in its
 * stratum if that has not happened since the last changeState. The scratch atom is shared by all
 * lookups, so its content lasts until the next grounding.
 */
#include "evaluator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "describe.h"

namespace {

// Absorbs the rounding of printed durations in numeric conditions. Invariants get no such allowance.
constexpr double kNumericSlack = 0.0001;

}  // namespace

// The slack widens the non-strict comparisons in the direction that helps them. With a slack of
// 0.0001, 5.00005 is still at most 5, whereas Less and Greater ignore the slack, so 5 is not less
// than 5.
bool compare(Comparison comparison, double left, double right, double slack) {
  switch (comparison) {
    case Comparison::Less: return left < right;
    case Comparison::AtMost: return left - right <= slack;
    case Comparison::Equal: return std::abs(left - right) <= slack;
    case Comparison::AtLeast: return right - left <= slack;
    case Comparison::Greater: return left > right;
  }
  return false;
}

Evaluator::Evaluator(const Task& task)
    : task_(task),
      state_(task.symbols.size()),
      binding_(task.variables.size(), kUnbound),
      derived_(task.strata.size()) {}

// Pairs variables and objects by position, so `objects` must be at least as long as `variables`.
// Earlier bindings of the same variables are overwritten.
void Evaluator::bind(const Variables& variables, const Tuple& objects) {
  for (size_t i = 0; i < variables.size(); ++i) binding_[variables[i]] = objects[i];
}

void Evaluator::unbind(const Variables& variables) {
  for (int variable : variables) binding_[variable] = kUnbound;
}

State& Evaluator::changeState() {
  // Only the flags are reset here. The old derived facts stay in the state until derive clears
  // them, so predicates must be read through derive first. Ask for the state anew after an
  // evaluation, because changes through a kept reference would leave the flags set.
  derived_.assign(derived_.size(), false);
  return state_;
}

// Reuses one atom to spare an allocation per lookup. The next call overwrites the result, so use
// it up before anything else is grounded.
const GroundAtom& Evaluator::groundInScratch(const Atom& atom) {
  scratch_.symbol = atom.symbol;
  scratch_.arguments.clear();
  for (const Term& term : atom.arguments) scratch_.arguments.push_back(objectOf(term));
  return scratch_;
}

bool Evaluator::isTrue(const Atom& atom) {
  // Must come before the grounding, because applying rules grounds other atoms into the same
  // scratch atom.
  derive(atom.symbol);
  return state_.isTrue(groundInScratch(atom));
}

bool Evaluator::holds(const Condition& condition) {
  const auto partHolds = [this](const Condition& part) { return holds(part); };
  const auto stop = [] { return true; };
  switch (condition.kind) {
    // Without parts, a conjunction is true and a disjunction false. The parser relies on this when
    // it leaves an empty conjunction to mean "true".
    case Condition::And: return std::ranges::all_of(condition.parts, partHolds);
    case Condition::Or: return std::ranges::any_of(condition.parts, partHolds);
    case Condition::Not: return !holds(condition.parts[0]);
    // A universal holds if the search finds no binding that makes its body false. The callback
    // stops at the first counterexample, just as it stops at the first witness for Exists.
    case Condition::Forall: return !searchBody(condition, false, stop);
    case Condition::Exists: return searchBody(condition, true, stop);
    // A part tied to another phase counts as true, so one condition can be checked phase by phase.
    case Condition::Timed: return condition.phase != phase || holds(condition.parts[0]);
    case Condition::Fact: return isTrue(condition.atom);
    case Condition::Same: return objectOf(condition.atom.arguments[0]) == objectOf(condition.atom.arguments[1]);
    case Condition::Compare:
      return compare(condition.comparison, value(condition.sides[0]), value(condition.sides[1]),
                     phase == Phase::During ? 0 : kNumericSlack);
  }
  return false;
}

double Evaluator::value(const Expression& expression) {
  switch (expression.kind) {
    case Expression::Number: return expression.number;
    case Expression::Duration: return duration;
    case Expression::TotalTime: return totalTime;
    case Expression::Violations: {
      const auto count = violations.find(expression.preference);
      return count == violations.end() ? 0 : static_cast<double>(count->second);
    }
    case Expression::Fluent: {
      const auto stored = state_.value(groundInScratch(expression.fluent));
      if (!stored) throw Invalid(describe(*this, expression) + " is undefined");
      return *stored;
    }
    default: return arithmetic(expression);
  }
}

// Folds the operands from the left, starting with the first, so 10, 3 and 2 under Subtract give
// (10 - 3) - 2 = 5. There must be at least one operand.
double Evaluator::arithmetic(const Expression& expression) {
  double result = value(expression.operands[0]);
  for (const Expression& operand : std::span(expression.operands).subspan(1)) {
    const double x = value(operand);
    switch (expression.kind) {
      case Expression::Add: result += x; break;
      case Expression::Subtract: result -= x; break;
      case Expression::Multiply: result *= x; break;
      default: result /= x;
    }
  }
  // One check after the loop is enough: once the result is infinite or NaN, further finite
  // operands cannot make it finite again.
  if (!std::isfinite(result)) throw Invalid(describe(*this, expression) + " divides by zero or overflows");
  return result;
}

std::vector<Tuple> Evaluator::matches(const Variables& variables, const Condition& condition, bool wanted) {
  std::vector<Tuple> found;
  // Returning false keeps the search going, so that all solutions are collected.
  const auto record = [&] {
    Tuple& objects = found.emplace_back();
    for (int variable : variables) objects.push_back(binding_[variable]);
    return false;
  };
  unbind(variables);
  // The search may leave variables unbound that do not affect the truth value. The enumeration
  // inside the callback expands them, so that each recorded tuple is complete.
  search(condition, wanted, [&] { return enumerate(variables, record); });
  // The same tuple can be found more than once, for example when two branches of a disjunction
  // hold for the same object. Sorting brings duplicates together for removal.
  std::ranges::sort(found);
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

bool Evaluator::isBound(const Condition& condition) const {
  return std::ranges::none_of(condition.freeVariables, [this](int variable) { return binding_[variable] == kUnbound; });
}

bool Evaluator::search(const Condition& condition, bool wanted, Next next) {
  // With nothing left to bind there is at most one solution, so a plain test suffices.
  if (isBound(condition)) return holds(condition) == wanted && next();
  switch (condition.kind) {
    case Condition::And:
    case Condition::Or: {
      // A false conjunction or a true disjunction needs just one suitable part, so each part is
      // searched by itself. In the opposite cases all parts must agree, which calls for a join.
      if ((condition.kind == Condition::And) != wanted)
        return std::ranges::any_of(condition.parts, [&](const Condition& part) { return search(part, wanted, next); });
      std::vector<const Condition*> parts;
      for (const Condition& part : condition.parts) parts.push_back(&part);
      return searchTogether(parts, wanted, next);
    }
    case Condition::Not: return search(condition.parts[0], !wanted, next);
    case Condition::Timed:
      // In another phase the condition counts as true. That satisfies a search for true without
      // binding anything and yields nothing in a search for false.
      return condition.phase == phase ? search(condition.parts[0], wanted, next) : wanted && next();
    case Condition::Forall:
    case Condition::Exists:
      // One witness or counterexample settles these two cases. A true universal or a false
      // existential depends on all objects, so its free variables are enumerated below and the
      // whole formula is tested.
      if ((condition.kind == Condition::Exists) == wanted) return searchBody(condition, wanted, next);
      break;
    case Condition::Fact:
      if (wanted) return searchFacts(condition.atom, next);
      break;
    default: break;
  }
  return enumerate(condition.freeVariables, [&] { return holds(condition) == wanted && next(); });
}

// Searches for a witness of an existential or a counterexample to a universal.
bool Evaluator::searchBody(const Condition& quantifier, bool wanted, Next next) {
  // A type without objects makes an existential false and a universal true, even if the body does
  // not mention the variable. The search alone would miss this, since it may leave such a variable
  // unbound.
  const auto hasNoObjects = [this](int variable) { return task_.typeOf(variable).objects.empty(); };
  return std::ranges::none_of(quantifier.variables, hasNoObjects) && search(quantifier.parts[0], wanted, next);
}

// Gives all the parts the wanted value, beginning with the one that branches least.
bool Evaluator::searchTogether(std::span<const Condition*> parts, bool wanted, Next next) {
  if (parts.empty()) return next();
  auto best = parts.begin();
  size_t lowestCost = std::numeric_limits<size_t>::max();
  for (auto part = parts.begin(); parts.size() > 1 && part != parts.end() && lowestCost > 0; ++part) {
    const size_t cost = searchCost(**part, wanted);
    // Numeric parts cost as much as the initial value and so do not replace the first part. If all
    // parts are numeric, they keep their order.
    if (cost < lowestCost) {
      lowestCost = cost;
      best = part;
    }
  }
  // Moves the chosen part to the front and leaves the rest to the recursion, which estimates the
  // costs again, because the bindings just made can make other parts cheaper. Deeper calls permute
  // just the tail of the caller's array.
  std::rotate(parts.begin(), best, best + 1);
  return search(*parts[0], wanted, [&] { return searchTogether(parts.subspan(1), wanted, next); });
}

size_t Evaluator::searchCost(const Condition& condition, bool wanted) {
  // Numeric parts go last, since the others may be what keeps them from reading undefined values.
  constexpr size_t kNumeric = std::numeric_limits<size_t>::max();
  constexpr size_t kEnumeration = kNumeric - 1;
  constexpr size_t kCompound = kNumeric - 2;
  if (condition.readsFluents) return kNumeric;
  if (condition.kind == Condition::Not) return searchCost(condition.parts[0], !wanted);
  // Fully bound parts are mere tests and go first, simple ones before compound ones.
  if (isBound(condition)) return condition.parts.empty() ? 0 : 1;
  if (condition.kind == (wanted ? Condition::Forall : Condition::Exists)) return kEnumeration;
  if (!condition.parts.empty()) return kCompound;
  if (condition.kind != Condition::Fact || !wanted) return kEnumeration;
  derive(condition.atom.symbol);
  // The number of candidate facts estimates the branching. If one fact has 40 candidates and
  // another 3, the second is joined first. Zero candidates end the selection at once, since the
  // join must then fail.
  return state_.candidates(groundInScratch(condition.atom)).size();
}

bool Evaluator::searchFacts(const Atom& atom, Next next) {
  derive(atom.symbol);
  const State::Candidates& facts = state_.candidates(groundInScratch(atom));
  for (size_t i = 0; i < facts.size(); ++i)  // by index, because recursive rules add to the list
    if (facts[i]->isTrue && unify(atom.arguments, *facts[i]->arguments, next)) return true;
  return false;
}

bool Evaluator::unify(std::span<const Term> terms, std::span<const int> objects, Next next) {
  if (terms.empty()) return next();
  // A constant or a bound variable has to match the object. This also handles repeated variables:
  // for arguments ?x ?x, the first position binds ?x and the second compares with it.
  if (objectOf(terms[0]) != kUnbound)
    return objectOf(terms[0]) == objects[0] && unify(terms.subspan(1), objects.subspan(1), next);
  const int variable = terms[0].id;
  // Facts are indexed without regard to the variable's type, so an object of another type must be
  // turned away here.
  if (!task_.typeOf(variable).contains[objects[0]]) return false;
  binding_[variable] = objects[0];
  const bool stopped = unify(terms.subspan(1), objects.subspan(1), next);
  binding_[variable] = kUnbound;
  return stopped;
}

// Tries all objects for those of the variables that are still unbound.
bool Evaluator::enumerate(std::span<const int> variables, Next next) {
  if (variables.empty()) return next();
  const int variable = variables[0];
  // Variables bound by an outer step are skipped, so their values are neither changed here nor
  // cleared below.
  if (binding_[variable] != kUnbound) return enumerate(variables.subspan(1), next);
  const bool stopped = std::ranges::any_of(task_.typeOf(variable).objects, [&](int object) {
    binding_[variable] = object;
    return enumerate(variables.subspan(1), next);
  });
  binding_[variable] = kUnbound;
  return stopped;
}

// Computes the least fixed point of the symbol's stratum, unless that is done or under way.
void Evaluator::derive(int symbol) {
  const int id = task_.symbols[symbol].stratum;
  if (id < 0 || derived_[id]) return;
  // Set before the rules run. Their bodies may ask for predicates of this same stratum, and such
  // calls must return at once and read the facts found so far instead of recursing without end.
  derived_[id] = true;
  const Stratum& stratum = task_.strata[id];
  for (int predicate : stratum.predicates) state_.clearPredicate(predicate);
  bool grew = false;
  // Each pass can use the facts of the one before, so a recursive stratum repeats until a pass
  // adds nothing. Other strata get a single pass.
  do {
    grew = false;
    for (const Rule& rule : stratum.rules) grew |= applyRule(rule);
  } while (grew && stratum.recursive);
}

bool Evaluator::applyRule(const Rule& rule) {
  bool grew = false;
  const auto conclude = [&] {
    // Facts that are already known must not count as growth, or the loop in derive would not end.
    if (!isTrue(rule.head)) {
      state_.setFact(groundInScratch(rule.head), true);
      grew = true;
    }
    return false;
  };
  // Head parameters that the body leaves unbound are enumerated, so a rule for (p ?x ?y) whose
  // body mentions just ?x concludes p for all objects of the type of ?y.
  search(rule.body, true, [&] { return enumerate(rule.parameters, conclude); });
  return grew;
}
