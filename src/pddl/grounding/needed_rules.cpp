#include "pddl/grounding/needed_rules.h"

#include <map>
#include <set>

#include "pddl/grounding/dialect.h"
#include "pddl/grounding/templates.h"

namespace korvex {
namespace {

// What the conditions ask for at one argument place of a predicate.
struct Demand {
  bool anything = false;
  std::set<int> objects;
};

using Demands = std::map<int, std::array<Demand, kMaxArity>>;  // for the heads of the hard rules

// Any mirrored literal stands before the head.
const Fact* rule_head(const Operator& op) {
  return op.derived_rule ? &op.effects.front().effects.back().fact : nullptr;
}

// A rule that passes a variable of its head on to the same place of the same predicate asks for nothing new.
void collect_demands(const WffNode& wff, const Fact* head, Demands& demands) {
  for (const WffNode& son : wff.sons) collect_demands(son, head, demands);
  if (!wff.is(Connective::Atom)) return;
  const PredicateEntry& entry = gpredicates[wff.fact.predicate];
  const int predicate = entry.is_twin() ? entry.complement_of : wff.fact.predicate;
  const auto found = demands.find(predicate);
  if (found == demands.end()) return;
  for (int place = 0; place < entry.arity(); ++place) {
    const int argument = wff.fact.args[place];
    Demand& demand = found->second[place];
    if (!is_variable(argument)) {
      demand.objects.insert(argument);
    } else if (head == nullptr || head->predicate != predicate || head->args[place] != argument) {
      demand.anything = true;
    }
  }
}

void narrow(Variable& var, const std::set<int>& objects) {
  const int type = append_type("");
  for (const int object : gtypes[var.type].consts) {
    if (objects.contains(object)) gtypes[type].add(object);
  }
  var.type = type;
}

}  // namespace

void restrict_rules_to_needed_heads() {
  // The table of constraints looks up facts that no operator mentions.
  if (!in_numeric_dialect() || has_preferences_or_constraints()) return;
  Demands demands;
  for (const Operator* op : ghard_operators) {
    if (const Fact* head = rule_head(*op)) demands.try_emplace(head->predicate);
  }
  if (demands.empty()) return;

  collect_demands(ggoal, nullptr, demands);
  for (const Operator& op : goperators) {
    collect_demands(op.preconds, rule_head(op), demands);
    for (const Effect& effect : op.effects) collect_demands(effect.conditions, nullptr, demands);
  }
  for (Operator* op : ghard_operators) {
    const Fact* head = rule_head(*op);
    for (int place = 0; head != nullptr && place < arity_of(*head); ++place) {
      const Demand& demand = demands[head->predicate][place];
      const int argument = head->args[place];
      if (!demand.anything && is_variable(argument)) narrow(op->vars[decode_variable(argument)], demand.objects);
    }
  }
}

}  // namespace korvex
