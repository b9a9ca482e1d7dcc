/*
 * Finds the conditions that an action needs after its start and that the start itself can change
 * through the rules. `prepare_start_checks` builds the edges from facts to derived facts,
 * `enter_start_check` follows them from the start's own adds and deletes, and
 * `is_judged_after_start` answers from what the last entry left. The calls go in that order, and
 * the questions about one operator must come before the next operator is entered.
 */
#include "numfront/start_checks.h"

#include <algorithm>

#include "numfront/derived_twins.h"
#include "pddl/durative_step.h"
#include "support/containers.h"
#include "support/number_set.h"

namespace korvex {
namespace {

// By fact: the derived facts that a rule or a twin makes of it directly, perhaps more than once.
// Empty without rules.
std::vector<std::vector<int>> dependents;
NumberSet derived;

void depend(int fact, int on) {
  if (on >= size_of(dependents)) dependents.resize(on + 1);
  dependents[on].push_back(fact);
}

bool is_rule(const dis_Action& action) { return action.name.starts_with(kRulePrefix); }

bool is_after_start_need_of_derived(const GroundLiteral& need) {
  return is_needed_after_start(need.when) && derived.contains(need.fact);
}

// The facts that the start changes whatever the state, and the derived facts that rest on them.
dis_StartCheck changes_at_start(const dis_Action& action) {
  dis_StartCheck check;
  for (const dis_ActionEffect& effect : action.effects) {
    if (effect.is_conditional() || effect.illegal) continue;
    for (const GroundLiteral& add : effect.facts.adds) {
      if ((add.when & kAtStart) != 0) check.adds.push_back(add.fact);
    }
    for (const GroundLiteral& del : effect.facts.dels) {
      if ((del.when & kAtStart) != 0) check.dels.push_back(del.fact);
    }
  }
  return check;
}

// Searches along `dependents`, where `reached` also stops cycles among recursive rules. The result
// is shared storage and holds until the next call.
const NumberSet& resting_on(const dis_StartCheck& changes) {
  static NumberSet reached;
  static std::vector<int> queue;
  reached.clear();
  queue.clear();
  const auto reach = [](int fact) {
    if (reached.insert(fact)) queue.push_back(fact);
  };
  std::ranges::for_each(changes.adds, reach);
  std::ranges::for_each(changes.dels, reach);
  for (std::size_t next = 0; next < queue.size(); ++next) {
    // Facts past the end of `dependents` have nothing resting on them.
    if (queue[next] < size_of(dependents)) std::ranges::for_each(dependents[queue[next]], reach);
  }
  return reached;
}

NumberSet judged_after_start;  // the needs of the operator last entered that its start state need not meet

}  // namespace

void prepare_start_checks(std::span<const dis_Action> actions) {
  dependents.clear();
  derived.clear();
  dis_gstart_checks.clear();
  for (const dis_Action& rule : actions) {
    if (!is_rule(rule)) continue;
    for (const dis_ActionEffect& effect : rule.effects) {
      for (const GroundLiteral& head : effect.facts.adds) {
        derived.insert(head.fact);
        for (const GroundLiteral& condition : rule.preconds) depend(head.fact, condition.fact);
      }
    }
  }
  for (const std::vector<DerivedTwin>& stratum : derived_twins) {
    for (const auto [twin, fact] : stratum) {
      derived.insert(twin);
      depend(twin, fact);
    }
  }
}

void enter_start_check(int op, const dis_Action& action) {
  // Cleared before the early returns, or an operator without a check would inherit the needs of
  // the one before.
  judged_after_start.clear();
  if (dependents.empty() || is_rule(action) || std::ranges::none_of(action.preconds, is_after_start_need_of_derived)) {
    return;
  }
  dis_StartCheck check = changes_at_start(action);
  if (check.adds.empty() && check.dels.empty()) return;
  const NumberSet& changed = resting_on(check);
  for (const GroundLiteral& need : action.preconds) {
    if (!is_after_start_need_of_derived(need) || !changed.contains(need.fact)) continue;
    push_unique(check.needs, need.fact);
    // A need that also applies at the start goes into the check, yet stays a condition of the
    // start state. If the start changes derived facts 4 (needed only later) and 7 (needed at both
    // times), `needs` gets both, but only 4 is entered here.
    if ((need.when & kAtStart) == 0) judged_after_start.insert(need.fact);
  }
  if (!check.needs.empty()) dis_gstart_checks.emplace(op, std::move(check));
}

bool is_judged_after_start(const TimedUse& need) {
  return (need.when & kAtStart) == 0 && judged_after_start.contains(need.item);
}

}  // namespace korvex
