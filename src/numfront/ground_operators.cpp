#include "numfront/ground_operators.h"

#include <algorithm>
#include <span>
#include <unordered_map>

#include "numfront/connectivity.h"
#include "numfront/derived_twins.h"
#include "numfront/integer_coding.h"
#include "numfront/start_checks.h"
#include "pddl/durative_step.h"
#include "pddl/grounding/reachability.h"
#include "support/number_set.h"

namespace korvex {
namespace {

void record_uses(const dis_Action& action, const dis_ActionEffect& effect) {
  static std::vector<TimedUse> uses;
  uses.clear();
  const auto note = [](const std::vector<GroundLiteral>& literals, Use use) {
    for (const GroundLiteral& literal : literals) uses.push_back({literal.fact, use, literal.when});
  };
  note(action.preconds, Use::Needs);
  note(effect.facts.conditions, Use::Needs);
  note(effect.facts.adds, Use::Adds);
  note(effect.facts.dels, Use::Deletes);
  append(uses, action.fluent_uses);
  append(uses, effect.fluent_uses);
  record_timed_uses(uses);
}

// The facts that an effect uses in one way, in order and each once, as far as `wanted` takes their entries.
template <class Wanted>
std::vector<int> facts_used(int ef, Use use, Wanted wanted) {
  static std::vector<int> facts;
  facts.clear();
  for (const TimedUse& entry : timed_uses(ef)) {
    if (entry.use == use && wanted(entry)) facts.push_back(entry.item);
  }
  return facts;
}

// What the actions and the goal ask of the facts that an action may hold (see
// pddl/durative_step.h). Noted on the first question, so that a task in which no action holds a
// fact never pays for it.
HeldFactReaders held_fact_readers;
std::span<const dis_Action> entered_actions;
bool readers_noted = false;

// By action, numbered as its operator will be: its duration where the domain writes it as a number,
// and otherwise kNoConstantDuration.
std::vector<float> constant_durations;

void note_constant_durations(std::span<const dis_Action> actions) {
  std::unordered_map<std::string_view, float> by_name;
  for (const dis_DurationEntry& entry : table) {
    if (entry.value) by_name.try_emplace(entry.name, *entry.value);
  }
  constant_durations.assign(actions.size(), kNoConstantDuration);
  for (size_t action = 0; action < actions.size(); ++action) {
    const auto found = by_name.find(actions[action].name);
    if (found != by_name.end()) constant_durations[action] = found->second;
  }
}

void note_readers(std::span<const dis_Action> actions) {
  note_constant_durations(actions);
  held_fact_readers.clear();
  for (int action = 0; action < size_of(actions); ++action) {
    const auto note = [&](const GroundLiteral& need) {
      held_fact_readers.note_need(action, constant_durations[action], need.fact, need.when);
    };
    std::ranges::for_each(actions[action].preconds, note);
    for (const dis_ActionEffect& effect : actions[action].effects) std::ranges::for_each(effect.facts.conditions, note);
  }
  for (const int fact : dis_glogic_goal) held_fact_readers.note_goal(fact);
}

bool others_may_run_inside(int holder, int fact) {
  if (!readers_noted) note_readers(entered_actions);
  readers_noted = true;
  return held_fact_readers.others_may_run_inside(holder, constant_durations[holder], fact);
}

// By fact: what all the effects of the operator being entered do to it. `needed` stays 0.
std::vector<OwnUse> own_uses;
std::vector<int> touched_facts;

OwnUse& own_use_of(int fact) {
  if (fact >= size_of(own_uses)) own_uses.resize(fact + 1);
  touched_facts.push_back(fact);
  return own_uses[fact];
}

bool needs_after_start(const dis_Action& action) {
  const auto later = [](const GroundLiteral& need) { return is_needed_after_start(need.when); };
  return std::ranges::any_of(action.preconds, later) || std::ranges::any_of(action.effects, [&](const auto& effect) {
           return std::ranges::any_of(effect.facts.conditions, later);
         });
}

// Only the conditions after the start ask what the action does to a fact itself.
void note_own_changes(const dis_Action& action) {
  for (const int fact : touched_facts) own_uses[fact] = {};
  touched_facts.clear();
  if (!needs_after_start(action)) return;
  for (const dis_ActionEffect& effect : action.effects) {
    const bool always = !effect.is_conditional();
    for (const GroundLiteral& add : effect.facts.adds) own_use_of(add.fact).note_add(add.when, always);
    for (const GroundLiteral& del : effect.facts.dels) own_use_of(del.fact).note_delete(del.when, always);
  }
}

OwnUse own_use(int fact, Moments needed) {
  OwnUse use = fact < size_of(own_uses) ? own_uses[fact] : OwnUse{};
  use.needed = needed;
  use.is_twin = is_twin_fact(fact);
  return use;
}

bool is_asked_for(const TimedUse& need) {
  if (is_judged_after_start(need)) return false;
  return !is_needed_after_start(need.when) || !supplies_itself(own_use(need.item, need.when));
}

bool undoes_itself(const dis_Action& action) {
  return std::ranges::any_of(action.preconds, [](const GroundLiteral& need) {
    return is_needed_after_start(need.when) && undoes_itself(own_use(need.fact, need.when));
  });
}

constexpr auto any_fact = [](const TimedUse&) { return true; };

void set_numeric_updates(dis_EfConn& conn, const std::vector<LinearEffect>& changes) {
  for (const auto& [neft, fluent, sum] : changes) {
    const NumericUpdate update{fluent, sum.positive.empty() ? kNoFluent : sum.positive.front().fl, sum.c};
    if (neft == NumericEffectKind::Assign) {
      conn.AS.push_back(update);
    } else if (update.fl_ != kNoFluent || update.c != 0) {
      conn.IN.push_back(update);
    }
  }
}

// All of the effect but the adds, which depend on its siblings.
void add_ground_effect(int op, const dis_Action& action, dis_ActionEffect& effect) {
  const int ef = size_of(dis_gef_conn);
  let_twin_deletes_win(effect.facts);
  record_uses(action, effect);

  dis_EfConn& conn = dis_gef_conn.emplace_back();
  conn.op = op;
  conn.illegal = effect.illegal;
  conn.rule = dis_gop_conn[op].derived_rule;
  conn.origin = effect.origin;
  conn.cost = effect.cost;
  conn.PC = facts_used(ef, Use::Needs, is_asked_for);
  merge_bounds(conn.f_PC, action.numeric_preconds);
  merge_bounds(conn.f_PC, effect.numeric_conditions);
  if (effect.illegal) return;

  // An add wins over a delete, unless the add is the start's and the delete the end's.
  static std::vector<Moments> added_at;  // by fact; 0 outside this effect's adds
  const auto note_adds = [&](bool noted) {
    for (const TimedUse& entry : timed_uses(ef)) {
      if (entry.use == Use::Adds) added_at[entry.item] = noted ? entry.when : 0;
    }
  };
  added_at.resize(dis_gft_conn.size());
  note_adds(true);
  conn.D = facts_used(ef, Use::Deletes, [&](const TimedUse& del) {
    return added_at[del.item] == 0 || (is_held(added_at[del.item], del.when) && !others_may_run_inside(op, del.item));
  });
  note_adds(false);
  set_numeric_updates(conn, effect.lnf_effects);
}

// Adding a fact that the effect needs anyway says nothing, unless it has to win over a sibling's
// delete. An effect deletes a fact that it adds only where its end overrides its start.
void set_adds(std::span<const int> effects) {
  static NumberSet deleted;
  static NumberSet needed;
  static NumberSet ends_false;
  deleted.clear();
  for (const int ef : effects) {
    for (const int fact : dis_gef_conn[ef].D) deleted.insert(fact);
  }
  for (const int ef : effects) {
    dis_EfConn& conn = dis_gef_conn[ef];
    if (conn.illegal) continue;
    needed.assign(conn.PC);
    ends_false.assign(conn.D);
    conn.A = facts_used(ef, Use::Adds, [](const TimedUse& add) {
      return !ends_false.contains(add.item) && (!needed.contains(add.item) || deleted.contains(add.item));
    });
  }
}

// No condition is negative, so a delete is of use only where it may take a derived fact away.
bool can_help(int ef) {
  const dis_EfConn& conn = dis_gef_conn[ef];
  return !conn.A.empty() || !conn.IN.empty() || !conn.AS.empty() || (!derived_twins.empty() && !conn.D.empty());
}

void remove_useless_effects(std::vector<int>& effects, bool runs_as_one_step) {
  const bool operator_can_help = runs_as_one_step && std::ranges::any_of(effects, can_help);
  for (const int ef : effects) {
    dis_EfConn& conn = dis_gef_conn[ef];
    conn.removed = !operator_can_help || (!conn.illegal && !can_help(ef) && conn.D.empty());
  }
  std::erase_if(effects, [](int ef) { return dis_gef_conn[ef].removed; });
}

bool implies(const std::vector<NumericCondition>& bounds, const NumericCondition& wanted) {
  const auto bound = std::ranges::find(bounds, wanted.fl, &NumericCondition::fl);
  return bound != bounds.end() && !is_stronger_bound(wanted.comp, wanted.c, bound->comp, bound->c);
}

// An operator can have thousands of effects, so each is compared only with the siblings whose last
// condition it has.
void set_implied_effects(std::span<const int> effects) {
  if (effects.size() < 2) return;
  constexpr int kNoCondition = -1;
  std::unordered_map<int, std::vector<int>> by_last_condition;
  for (const int ef : effects) {
    const std::vector<int>& conditions = dis_gef_conn[ef].PC;
    by_last_condition[conditions.empty() ? kNoCondition : conditions.back()].push_back(ef);
  }

  static NumberSet needed;
  for (const int ef : effects) {
    dis_EfConn& conn = dis_gef_conn[ef];
    needed.assign(conn.PC);
    const auto is_implied = [&](const dis_EfConn& other) {
      return std::ranges::all_of(other.PC, [](int fact) { return needed.contains(fact); }) &&
             std::ranges::all_of(other.f_PC, [&](const NumericCondition& bound) { return implies(conn.f_PC, bound); });
    };
    const auto try_siblings = [&](int last_condition) {
      for (const int sibling : by_last_condition[last_condition]) {
        if (sibling != ef && is_implied(dis_gef_conn[sibling])) conn.I.push_back(sibling);
      }
    };
    try_siblings(kNoCondition);
    std::ranges::for_each(conn.PC, try_siblings);
    std::ranges::sort(conn.I);
  }
}

void add_ground_operator(dis_Action& action) {
  note_own_changes(action);
  const int op = size_of(dis_gop_conn);
  enter_start_check(op, action);
  dis_OpConn& conn = dis_gop_conn.emplace_back();
  conn.name = action.name;
  conn.args = action.name_inst_table;
  conn.derived_rule = action.name.starts_with(kRulePrefix);
  for (dis_ActionEffect& effect : action.effects) {
    conn.E.push_back(size_of(dis_gef_conn));
    add_ground_effect(op, action, effect);
  }
  set_adds(conn.E);
  remove_useless_effects(conn.E, !undoes_itself(action));
  set_implied_effects(conn.E);
}

}  // namespace

void merge_bounds(std::vector<NumericCondition>& bounds, const NumericConditions& conditions) {
  for (const LinearComparison& comparison : conditions.lnf) {
    const NumericCondition bound{comparison.comp, comparison.lh.positive.front().fl, comparison.rh};
    const auto known = std::ranges::find(bounds, bound.fl, &NumericCondition::fl);
    if (known == bounds.end()) {
      bounds.push_back(bound);
    } else if (is_stronger_bound(bound.comp, bound.c, known->comp, known->c)) {
      *known = bound;
    }
  }
}

void add_ground_operators(std::vector<dis_Action>& actions) {
  entered_actions = actions;
  readers_noted = false;
  prepare_start_checks(actions);
  for (dis_Action& action : actions) add_ground_operator(action);
}

}  // namespace korvex
