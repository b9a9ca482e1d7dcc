/*
 * Picks out the negated derived facts that a condition or the goal reads, files each under the
 * stratum of the fact it negates, and appends one restoring action for each to `dis_gactions`. The
 * ground actions and the goal must be complete before, since both the needs and the dependencies
 * between rules are read from them. With no such fact, the strata are not computed and the tables
 * stay as they are.
 */
#include "numfront/derived_twins.h"

#include <algorithm>

#include "numfront/final_task.h"
#include "pddl/ground_task.h"
#include "pddl/grounding/name_tables.h"
#include "support/containers.h"
#include "support/fatal.h"
#include "support/number_set.h"

namespace korvex {
namespace {

// The "+" gives it the priority of an operator that counts as a step and is never applied.
constexpr std::string_view kRestorerName = "+underive";

bool is_rule(const dis_Action& action) { return action.name.starts_with(kRulePrefix); }
int predicate_of(int fact) { return grelevant_facts[fact].predicate; }

NumberSet needed_facts() {
  NumberSet needed;
  needed.assign(dis_glogic_goal);
  for (const dis_Action& action : dis_gactions) {
    for (const GroundLiteral& condition : action.preconds) needed.insert(condition.fact);
    for (const dis_ActionEffect& effect : action.effects) {
      for (const GroundLiteral& condition : effect.facts.conditions) needed.insert(condition.fact);
    }
  }
  return needed;
}

// A rule adds its head and deletes the head's twin, if there is one.
std::vector<DerivedTwin> needed_twins() {
  if (std::ranges::none_of(dis_gactions, is_rule)) return {};
  const NumberSet needed = needed_facts();
  NumberSet taken;
  std::vector<DerivedTwin> twins;
  for (const dis_Action& action : dis_gactions) {
    if (!is_rule(action) || action.effects.empty()) continue;
    const ActionEffect& head = action.effects.front().facts;
    if (head.adds.empty() || head.dels.empty()) continue;
    const int twin = head.dels.front().fact;
    // Several rules can share a head; `taken` lets its twin through once, so it gets one entry and
    // one restorer.
    if (needed.contains(twin) && taken.insert(twin)) twins.push_back({twin, head.adds.front().fact});
  }
  return twins;
}

// By predicate: the longest chain of negations among the rules below it.
std::vector<int> stratify() {
  std::vector<int> strata(gpredicates.size());
  for (bool raised = true; raised;) {
    raised = false;
    for (const dis_Action& action : dis_gactions) {
      if (!is_rule(action) || action.effects.empty() || action.effects.front().facts.adds.empty()) continue;
      const int head = predicate_of(action.effects.front().facts.adds.front().fact);
      for (const GroundLiteral& condition : action.preconds) {
        const int predicate = predicate_of(condition.fact);
        const int negated = gpredicates[predicate].complement_of;
        // A condition on a twin puts the head one stratum above the negated predicate, a plain one
        // at least level with its own. If q rests on no negation and p on not q, q stays at 0 and
        // p goes to 1.
        const int least = negated == kNoPredicate ? strata[predicate] : strata[negated] + 1;
        if (least <= strata[head]) continue;
        // Around a cycle through negation the raising would never end. With p derived from not p
        // and two predicates in the table, p goes to 1, then 2, and the 3 that follows ends the
        // run.
        if (least > size_of(gpredicates)) {
          fail("\n\nderived predicate %s rests on rules that negate themselves! check input files\n",
               gpredicates[head].name.c_str());
        }
        strata[head] = least;
        raised = true;
      }
    }
  }
  return strata;
}

void add_restorer(int twin) {
  dis_Action& action = dis_gactions.emplace_back();
  action.name = kRestorerName;
  action.effects.emplace_back().facts.adds.push_back({twin, kAtStart});
}

}  // namespace

void collect_derived_twins() {
  const std::vector<DerivedTwin> twins = needed_twins();
  if (twins.empty()) return;
  const std::vector<int> strata = stratify();
  derived_twins.resize(std::ranges::max(strata) + 1);
  for (const DerivedTwin& pair : twins) {
    derived_twins[strata[predicate_of(pair.fact)]].push_back(pair);
    add_restorer(pair.twin);
  }
}

}  // namespace korvex
