/*
 * Precomputes what evaluation needs to know about conditions and derived predicates. summarize()
 * reads the summaries of the direct parts, so conditions must be built from the inside out.
 * stratify() runs Tarjan's algorithm over the predicates that have rules and appends each
 * component after those it uses, so strata can be evaluated in order.
 */
#include "task.h"

#include <algorithm>

#include "reader.h"

namespace {

void collectVariables(const Atom& atom, Variables& out) {
  for (const Term& term : atom.arguments)
    if (term.isVariable) out.push_back(term.id);
}

void collectVariables(const Expression& expression, Variables& out) {
  collectVariables(expression.fluent, out);
  for (const Expression& operand : expression.operands) collectVariables(operand, out);
}

// Finds the strongly connected components of the dependency graph of the derived predicates.
class Stratifier {
 public:
  Stratifier(Task& task, std::vector<Rule> rules) : task_(task), vertices_(task.symbols.size()) {
    for (Rule& rule : rules) {
      Vertex& vertex = vertices_[rule.head.symbol];
      // Must precede the move below, which empties the rule's body.
      collectUses(rule.body, false, vertex.uses);
      vertex.rules.push_back(std::move(rule));
    }
  }

  void run() {
    for (size_t symbol = 0; symbol < vertices_.size(); ++symbol)
      if (isUnvisited(static_cast<int>(symbol))) visit(static_cast<int>(symbol));
  }

 private:
  struct Use {
    int symbol;
    bool negated;
  };
  struct Vertex {
    std::vector<Rule> rules;
    std::vector<Use> uses;
    // -1 until visited. It keeps its value after the symbol leaves the stack, which is why
    // isOnStack() also looks at the stratum.
    int stackPosition = -1;
  };

  static void collectUses(const Condition& condition, bool negated, std::vector<Use>& out) {
    if (condition.kind == Condition::Fact) out.push_back({condition.atom.symbol, negated});
    // Each enclosing Not flips the sign, so p in (not (not p)) is a positive use.
    for (const Condition& part : condition.parts) collectUses(part, negated != (condition.kind == Condition::Not), out);
  }

  // Symbols without rules are never visited and keep stratum -1.
  bool isUnvisited(int symbol) const { return !vertices_[symbol].rules.empty() && vertices_[symbol].stackPosition < 0; }
  bool isOnStack(int symbol) const { return vertices_[symbol].stackPosition >= 0 && task_.symbols[symbol].stratum < 0; }

  // Returns the lowest stack position that can be reached from the symbol.
  int visit(int symbol) {
    const int position = vertices_[symbol].stackPosition = static_cast<int>(stack_.size());
    stack_.push_back(symbol);
    int lowest = position;
    for (const Use& use : vertices_[symbol].uses) {
      if (isUnvisited(use.symbol))
        lowest = std::min(lowest, visit(use.symbol));
      else if (isOnStack(use.symbol))
        lowest = std::min(lowest, vertices_[use.symbol].stackPosition);
    }
    // Nothing below this symbol was reached, so it and all above it on the stack form one
    // component. If p (position 0) and q (position 1) use each other, q returns 0 and stays; back
    // in p, 0 equals its position and both are popped.
    if (lowest == position) popStratum(position);
    return lowest;
  }

  void popStratum(int position) {
    const int id = static_cast<int>(task_.strata.size());
    Stratum& stratum = task_.strata.emplace_back();
    stratum.predicates.assign(stack_.begin() + position, stack_.end());
    stack_.resize(position);
    // All members need their id before the next loop, which tells uses inside the component by it.
    for (int symbol : stratum.predicates) task_.symbols[symbol].stratum = id;
    for (int symbol : stratum.predicates) {
      for (const Use& use : vertices_[symbol].uses) {
        // Other uses lead to plain facts or to strata finished earlier, where negation is allowed.
        if (task_.symbols[use.symbol].stratum != id) continue;
        if (use.negated)
          throw InputError("derived predicate '" + task_.symbols[use.symbol].name + "' depends on its own negation");
        // Also reached by a single predicate that uses itself.
        stratum.recursive = true;
      }
      for (Rule& rule : vertices_[symbol].rules) stratum.rules.push_back(std::move(rule));
    }
  }

  Task& task_;
  std::vector<Vertex> vertices_;
  std::vector<int> stack_;
};

}  // namespace

Condition summarize(Condition condition) {
  Variables& free = condition.freeVariables;
  condition.readsFluents = condition.kind == Condition::Compare;
  condition.hasInvariant = condition.kind == Condition::Timed && condition.phase == Phase::During;
  collectVariables(condition.atom, free);
  for (const Expression& side : condition.sides) collectVariables(side, free);
  for (const Condition& part : condition.parts) {
    free.insert(free.end(), part.freeVariables.begin(), part.freeVariables.end());
    condition.readsFluents |= part.readsFluents;
    condition.hasInvariant |= part.hasInvariant;
  }
  std::ranges::sort(free);
  free.erase(std::unique(free.begin(), free.end()), free.end());
  // Must follow the merging of the parts, which report the variables bound here as free.
  for (int variable : condition.variables) std::erase(free, variable);
  return condition;
}

void stratify(Task& task, std::vector<Rule> rules) { Stratifier(task, std::move(rules)).run(); }
