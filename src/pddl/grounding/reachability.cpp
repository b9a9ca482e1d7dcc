#include "pddl/grounding/reachability.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <unordered_map>

#include "pddl/durative_step.h"
#include "pddl/ground_task.h"
#include "pddl/grounding/atom_table.h"
#include "pddl/grounding/initial_state.h"
#include "support/brel.h"
#include "support/fatal.h"
#include "support/number_set.h"

namespace korvex {
namespace {

constexpr int MAX_RELEVANT_FACTS = 15000;
constexpr int dis_MAX_RELEVANT_FACTS = 200000;

constexpr int kIrrelevant = -1;
constexpr int kNoAtom = AtomTable::kAbsent;
// Waits for a derived condition that the action's start may yet give through the rules, once the
// other conditions of those rules are reached: there is no one atom to wait for.
constexpr int kAnyNewAtom = -2;

// Once the deleted facts are collected, a reachable atom without a number is always true.
struct AtomStatus {
  bool reachable = false;
  int number = kIrrelevant;
};

AtomTable atoms;                   // only atoms that effects can change
std::vector<AtomStatus> statuses;  // by atom

// The bodies of the goal actions.
std::vector<Conjunction> goal_disjuncts;
std::vector<NormEffect> goal_effects;

bool is_twin(const Fact& fact) { return fact.predicate >= 0 && gpredicates[fact.predicate].is_twin(); }

// The start lists the facts of twins only where something can take them away; any other that
// holds initially holds for good.
AtomStatus unlisted_status(const Fact& fact) { return {.reachable = is_twin(fact) && initially_true(fact)}; }

int enter_atom(const Fact& fact) {
  const int atom = atoms.insert(fact);
  if (atom == size_of(statuses)) statuses.push_back(unlisted_status(fact));
  return atom;
}

bool is_fixed(const Fact& fact) {
  return fact.predicate >= 0 ? gpredicates[fact.predicate].is_static() : fact.predicate != kGoalReachedPredicate;
}

bool fixed_truth(const Fact& fact) {
  if (fact.predicate >= 0) return initially_true(fact);
  return (fact.args[0] == fact.args[1]) == (fact.predicate == kEqualPredicate);
}

AtomStatus status_of(const Fact& fact) {
  if (is_fixed(fact)) return {.reachable = fixed_truth(fact)};
  const int atom = atoms.find(fact);
  return atom == kNoAtom ? unlisted_status(fact) : statuses[atom];
}

enum class Stage { Reachability, Collection };

void number_fact(int atom, const Fact& fact, Stage stage) {
  const int limit = Brel.dis_road ? dis_MAX_RELEVANT_FACTS : MAX_RELEVANT_FACTS;
  if (size_of(grelevant_facts) == limit) {
    const char* name = Brel.dis_road ? "dis_MAX_RELEVANT_FACTS" : "MAX_RELEVANT_FACTS";
    if (stage == Stage::Reachability) fail("\ntoo many relevant facts! increase %s (currently %d)\n\n", name, limit);
    fail("\nincrease %s! (current value: %d)\n\n", name, limit);
  }
  statuses[atom] = {.reachable = true, .number = size_of(grelevant_facts)};
  grelevant_facts.push_back(fact);
}

// A template that has not become an action yet. Remembering the atom that it waits for makes a
// later pass cost one test for it.
struct WaitingTemplate {
  int index = 0;
  int missing_atom = kNoAtom;
  // Whether its start is still to give what it adds, where it adds something at its start and needs
  // something only at its end; and the atom that its start waits for.
  bool may_start = false;
  int missing_start_atom = kNoAtom;
};

ReachedAction action_of(const EasyTemplate& easy) {
  return {easy.op->op, easy.inst_table, &easy.op->preconds, easy.op->effects};
}

ReachedAction action_of(const PseudoAction& hard) { return {hard.op, hard.inst_table, &hard.preconds, hard.effects}; }

bool names(const TimedFact& literal, const Fact& fact, Binding binding) {
  return literal.fact.predicate == fact.predicate && instantiated(literal.fact, binding) == fact;
}

bool first_effect_adds(const ReachedAction& action, const Fact& fact) {
  return !action.effects.empty() && std::ranges::any_of(action.effects.front().adds, [&](const TimedFact& add) {
    return names(add, fact, action.inst_table);
  });
}

bool is_unconditional(const NormEffect& effect) {
  return effect.conditions.facts.empty() && effect.conditions.comparisons.empty();
}

OwnUse own_use(const ReachedAction& action, const Fact& fact, Moments needed) {
  OwnUse use{.needed = needed, .is_twin = is_twin(fact)};
  for (const NormEffect& effect : action.effects) {
    const bool always = is_unconditional(effect);
    for (const TimedFact& add : effect.adds) {
      if (names(add, fact, action.inst_table)) use.note_add(add.when, always);
    }
    for (const TimedFact& del : effect.dels) {
      if (names(del, fact, action.inst_table)) use.note_delete(del.when, always);
    }
  }
  return use;
}

// The rules of the derived predicates by the atoms of their conditions, made on the first question.
struct RuleReaders {
  bool made = false;
  std::vector<ReachedAction> rules;
  std::unordered_map<int, std::vector<int>> by_atom;
  std::unordered_map<int, std::vector<int>> by_head;
  std::vector<int> atoms_of_rule;     // the condition atoms of each rule, one row after another
  std::vector<int> first_atom;        // by rule, and one past the last
  std::vector<std::uint8_t> is_head;  // by predicate

  std::span<const int> conditions_of(int rule) const {
    return std::span(atoms_of_rule).subspan(first_atom[rule], first_atom[rule + 1] - first_atom[rule]);
  }
  bool derives(int predicate) const { return predicate >= 0 && is_head[predicate] != 0; }
};

RuleReaders rule_readers;

bool is_rule(const ReachedAction& action) { return action.op != nullptr && action.op->derived_rule; }

void add_rule(const ReachedAction& rule) {
  const int number = size_of(rule_readers.rules);
  for (const NormEffect& effect : rule.effects) {
    for (const TimedFact& head : effect.adds) {
      rule_readers.is_head[head.fact.predicate] = true;
      rule_readers.by_head[enter_atom(instantiated(head.fact, rule.inst_table))].push_back(number);
    }
  }
  rule_readers.rules.push_back(rule);
  for (const TimedFact& condition : rule.preconds->facts) {
    const int atom = enter_atom(instantiated(condition.fact, rule.inst_table));
    rule_readers.atoms_of_rule.push_back(atom);
    rule_readers.by_atom[atom].push_back(number);
  }
  rule_readers.first_atom.push_back(size_of(rule_readers.atoms_of_rule));
}

const RuleReaders& made_rule_readers() {
  if (rule_readers.made) return rule_readers;
  rule_readers.made = true;
  rule_readers.first_atom.push_back(0);
  rule_readers.is_head.resize(gpredicates.size());
  for (const EasyTemplate& easy : geasy_templates) {
    if (is_rule(action_of(easy))) add_rule(action_of(easy));
  }
  for (const PseudoAction& hard : ghard_templates) {
    if (is_rule(action_of(hard))) add_rule(action_of(hard));
  }
  return rule_readers;
}

bool adds_for_certain_at_start(const NormEffect& effect) {
  return is_unconditional(effect) &&
         std::ranges::any_of(effect.adds, [](const TimedFact& add) { return (add.when & kAtStart) != 0; });
}

// Whether the rules derive `wanted` from the reachable atoms and those that the action's start adds
// for certain. Deletes count for nothing here, as everywhere in this analysis; the twin that a
// delete adds stands for the negation that a rule may read.
bool start_derives(const ReachedAction& action, int wanted) {
  const RuleReaders& rules = made_rule_readers();
  static std::vector<int> given;              // atoms, in the order in which they arrive
  static std::vector<std::uint8_t> is_given;  // by atom
  is_given.resize(statuses.size());
  const auto give = [](const Fact& fact) {
    const int atom = enter_atom(fact);
    is_given.resize(statuses.size());
    if (statuses[atom].reachable || is_given[atom]) return;
    is_given[atom] = true;
    given.push_back(atom);
  };
  const auto holds = [](int atom) { return statuses[atom].reachable || is_given[atom] != 0; };

  for (const NormEffect& effect : action.effects) {
    for (const TimedFact& add : effect.adds) {
      if (is_unconditional(effect) && (add.when & kAtStart) != 0) give(instantiated(add.fact, action.inst_table));
    }
  }
  for (std::size_t next = 0; next < given.size() && !is_given[wanted]; ++next) {
    const auto readers = rules.by_atom.find(given[next]);
    if (readers == rules.by_atom.end()) continue;
    for (const int rule : readers->second) {
      if (!std::ranges::all_of(rules.conditions_of(rule), holds)) continue;
      const ReachedAction& reader = rules.rules[rule];
      for (const NormEffect& effect : reader.effects) {
        for (const TimedFact& add : effect.adds) give(instantiated(add.fact, reader.inst_table));
      }
    }
  }
  const bool derived = holds(wanted);
  for (const int atom : given) is_given[atom] = false;
  given.clear();
  return derived;
}

// A derived condition needed only after the start, of an action whose start adds something for
// certain. A disjunction that grounding names is derived too.
bool may_be_derived(const ReachedAction& action, const TimedFact& precondition) {
  return is_needed_after_start(precondition.when) && (precondition.when & kAtStart) == 0 &&
         made_rule_readers().derives(precondition.fact.predicate) &&
         std::ranges::any_of(action.effects, adds_for_certain_at_start);
}

// The atoms that the start of `action` adds for certain, and those that it deletes for certain and
// does not add.
struct StartChangesOf {
  std::vector<int> adds;
  std::vector<int> dels;
};

StartChangesOf certain_start_changes(const ReachedAction& action) {
  StartChangesOf changes;
  for (const NormEffect& effect : action.effects) {
    if (!is_unconditional(effect)) continue;
    for (const TimedFact& add : effect.adds) {
      if (add.when & kAtStart) changes.adds.push_back(enter_atom(instantiated(add.fact, action.inst_table)));
    }
    for (const TimedFact& del : effect.dels) {
      if (del.when & kAtStart) changes.dels.push_back(enter_atom(instantiated(del.fact, action.inst_table)));
    }
  }
  std::erase_if(changes.dels, [&](int atom) { return std::ranges::find(changes.adds, atom) != changes.adds.end(); });
  return changes;
}

bool is_twin_of_derived(int predicate) {
  return predicate >= 0 && gpredicates[predicate].is_twin() &&
         made_rule_readers().derives(gpredicates[predicate].complement_of);
}

// Whether the rules may derive `wanted` in the state right after a start that makes `changes`:
// from the reached atoms less those that it deletes, and those that it adds. A negated derived atom
// is taken to hold wherever it is reached, so this never calls false what may hold.
bool may_be_derived_after(const StartChangesOf& changes, int wanted, std::vector<int>& open) {
  const int predicate = atoms.symbol_of(wanted);
  const RuleReaders& rules = made_rule_readers();
  if (!rules.derives(predicate) || is_twin_of_derived(predicate)) {
    if (std::ranges::find(changes.adds, wanted) != changes.adds.end()) return true;
    return statuses[wanted].reachable && std::ranges::find(changes.dels, wanted) == changes.dels.end();
  }
  const auto heads = rules.by_head.find(wanted);
  if (heads == rules.by_head.end() || std::ranges::find(open, wanted) != open.end()) return false;
  open.push_back(wanted);
  const bool derived = std::ranges::any_of(heads->second, [&](int rule) {
    return std::ranges::all_of(rules.conditions_of(rule),
                               [&](int condition) { return may_be_derived_after(changes, condition, open); });
  });
  open.pop_back();
  return derived;
}

// An `over all` condition must hold right after the start, whose deletes the relaxation otherwise
// ignores. Where the start leaves no rule to derive it, the action can never run, as `can_never_run`
// says of a plain fact.
bool start_takes_away(const ReachedAction& action, const TimedFact& precondition, int atom) {
  if ((precondition.when & kOverAll) == 0 || !made_rule_readers().derives(precondition.fact.predicate)) return false;
  const StartChangesOf changes = certain_start_changes(action);
  if (changes.dels.empty()) return false;
  std::vector<int> open;
  return !may_be_derived_after(changes, atom, open);
}

// A condition needed only after the start is met where the start gives it, itself or through the rules.
bool start_gives(const ReachedAction& action, const TimedFact& precondition, const Fact& fact, int atom) {
  if (!is_needed_after_start(precondition.when)) return false;
  if (supplies_itself(own_use(action, fact, precondition.when))) return true;
  return may_be_derived(action, precondition) && start_derives(action, atom);
}

// Only the conditions needed at one of the moments `asked` are looked at.
int first_missing_atom(const ReachedAction& action, bool self_support, Moments asked = kAtStart | kOverAll | kAtEnd) {
  for (const TimedFact& precondition : action.preconds->facts) {
    if ((precondition.when & asked) == 0) continue;
    const Fact fact = instantiated(precondition.fact, action.inst_table);
    const int atom = enter_atom(fact);
    if (start_takes_away(action, precondition, atom)) return kAnyNewAtom;
    if (statuses[atom].reachable || (self_support && first_effect_adds(action, fact))) continue;
    if (!start_gives(action, precondition, fact, atom))
      return may_be_derived(action, precondition) ? kAnyNewAtom : atom;
  }
  return kNoAtom;
}

// Whether a template that waits for `missing` is still to wait, as nothing that it waits for has been reached.
bool still_waits(int missing) { return missing >= 0 && !statuses[missing].reachable; }

bool can_never_run(const ReachedAction& action) {
  return std::ranges::any_of(action.preconds->facts, [&](const TimedFact& precondition) {
    return (precondition.when & kOverAll) != 0 &&
           can_never_run(own_use(action, instantiated(precondition.fact, action.inst_table), precondition.when));
  });
}

// The adds at the moments `given`.
void reach_adds(const ReachedAction& action, Moments given) {
  for (const NormEffect& effect : action.effects) {
    for (const TimedFact& add : effect.adds) {
      if ((add.when & given) == 0) continue;
      const Fact fact = instantiated(add.fact, action.inst_table);
      const int atom = enter_atom(fact);
      if (!statuses[atom].reachable) number_fact(atom, fact, Stage::Reachability);
    }
  }
}

void reach_action(const ReachedAction& action) {
  reach_adds(action, kAtStart | kOverAll | kAtEnd);
  greached_actions.push_back(action);
}

bool has_start_before_end(const ReachedAction& action) {
  const auto adds_at_start = [](const NormEffect& effect) {
    return std::ranges::any_of(effect.adds, [](const TimedFact& add) { return (add.when & kAtStart) != 0; });
  };
  return std::ranges::any_of(action.preconds->facts, [](const TimedFact& fact) { return fact.when == kAtEnd; }) &&
         std::ranges::any_of(action.effects, adds_at_start);
}

// Other actions may run inside a durative one, so what its start gives may serve them before the
// conditions of its end are met, and those may in turn give what its end needs. The action itself
// becomes reachable only once all of its conditions are.
void reach_start(WaitingTemplate& entry, const ReachedAction& action, bool self_support) {
  if (!entry.may_start) return;
  if (still_waits(entry.missing_start_atom)) return;
  entry.missing_start_atom = first_missing_atom(action, self_support, kAtStart | kOverAll);
  if (entry.missing_start_atom != kNoAtom) return;
  entry.may_start = false;
  reach_adds(action, kAtStart);
}

// A template that can never run does not wait at all.
template <class Template>
std::vector<WaitingTemplate> all_waiting(const std::vector<Template>& templates) {
  std::vector<WaitingTemplate> waiting;
  waiting.reserve(templates.size());
  for (int i = 0; i < size_of(templates); ++i) {
    const ReachedAction action = action_of(templates[i]);
    if (!can_never_run(action)) waiting.push_back({.index = i, .may_start = has_start_before_end(action)});
  }
  return waiting;
}

// Turns the templates that qualify into actions, in order. Each sees the adds of those before it.
template <class Template>
void run_pass(const std::vector<Template>& templates, std::vector<WaitingTemplate>& waiting,
              const ReachabilityRules& rules) {
  constexpr bool is_easy = std::is_same_v<Template, EasyTemplate>;
  const auto qualifies = [&](WaitingTemplate& entry) {
    if (still_waits(entry.missing_atom)) return false;
    entry.missing_atom = first_missing_atom(action_of(templates[entry.index]), is_easy && rules.self_support);
    if (entry.missing_atom != kNoAtom) return false;
    if constexpr (is_easy) return !rules.admits || rules.admits(templates[entry.index]);
    return true;
  };

  std::size_t kept = 0;
  for (WaitingTemplate& entry : waiting) {
    if (qualifies(entry)) {
      if (rules.before_action) rules.before_action();
      reach_action(action_of(templates[entry.index]));
    } else {
      reach_start(entry, action_of(templates[entry.index]), is_easy && rules.self_support);
      waiting[kept++] = entry;
    }
  }
  waiting.resize(kept);
}

void set_relevants_in_wff(WffNode& wff) {
  for (WffNode& son : wff.sons) set_relevants_in_wff(son);
  if (!wff.is(Connective::Atom)) return;
  const AtomStatus status = status_of(wff.fact);
  if (status.number == kIrrelevant) wff = truth_node(status.reachable);
}

int create_goal_actions() {
  const Fact reached{.predicate = kGoalReachedPredicate};
  number_fact(enter_atom(reached), reached, Stage::Collection);
  goal_effects.emplace_back().adds.push_back({reached, {}});

  for (const WffNode& disjunct : ggoal.sons) goal_disjuncts.push_back(make_conjunction(disjunct));
  std::vector<ReachedAction> actions;
  for (const Conjunction& disjunct : goal_disjuncts) actions.push_back({nullptr, {}, &disjunct, goal_effects});
  greached_actions.insert(greached_actions.begin(), actions.rbegin(), actions.rend());
  return status_of(reached).number;
}

std::vector<GroundLiteral> relevant_changes(const std::vector<TimedFact>& literals, Binding binding) {
  std::vector<GroundLiteral> relevant;
  relevant.reserve(literals.size());
  for (const TimedFact& literal : literals) {
    const int number = status_of(instantiated(literal.fact, binding)).number;
    if (number != kIrrelevant) relevant.push_back({number, literal.when});
  }
  return relevant;
}

}  // namespace

void perform_reachability_analysis(const ReachabilityRules& rules) {
  for (const Fact& fact : ginitial) {
    const int atom = enter_atom(fact);
    statuses[atom].reachable = true;
  }

  std::vector<WaitingTemplate> easy = all_waiting(geasy_templates);
  std::vector<WaitingTemplate> hard = all_waiting(ghard_templates);
  std::size_t facts_before = 0;
  do {
    facts_before = grelevant_facts.size();
    if (rules.before_pass) rules.before_pass(size_of(easy), size_of(greached_actions));
    run_pass(geasy_templates, easy, rules);
    run_pass(ghard_templates, hard, rules);
  } while (grelevant_facts.size() > facts_before);
  std::ranges::reverse(greached_actions);
}

void collect_deleted_facts() {
  for (const ReachedAction& action : greached_actions) {
    for (const NormEffect& effect : action.effects) {
      for (const TimedFact& del : effect.dels) {
        const Fact fact = instantiated(del.fact, action.inst_table);
        const int atom = atoms.find(fact);
        if (atom == kNoAtom || !statuses[atom].reachable || statuses[atom].number != kIrrelevant) continue;
        number_fact(atom, fact, Stage::Collection);
      }
    }
  }
}

void decide_goal_atoms() {
  set_relevants_in_wff(ggoal);
  cleanup_wff(ggoal);
}

std::vector<int> create_logic_goal() {
  if (ggoal.is(Connective::Or)) return {create_goal_actions()};
  std::vector<int> goal;
  for (const WffNode& conjunct : conjuncts_of(ggoal)) {
    if (conjunct.is(Connective::Atom)) goal.push_back(status_of(conjunct.fact).number);
  }
  return goal;
}

std::vector<int> relevant_initial_facts() {
  std::vector<int> facts;
  for (const Fact& fact : ginitial) {
    const int number = status_of(fact).number;
    if (number != kIrrelevant) facts.push_back(number);
  }
  return facts;
}

std::optional<std::vector<GroundLiteral>> relevant_conditions(const Conjunction& conditions, Binding binding) {
  std::vector<GroundLiteral> relevant;
  for (const TimedFact& condition : conditions.facts) {
    const AtomStatus status = status_of(instantiated(condition.fact, binding));
    if (!status.reachable) return std::nullopt;
    if (status.number == kIrrelevant) continue;
    relevant.reserve(conditions.facts.size());
    relevant.push_back({status.number, condition.when});
  }
  return relevant;
}

std::optional<ActionEffect> relevant_effect(const NormEffect& effect, Binding binding) {
  std::optional<std::vector<GroundLiteral>> conditions = relevant_conditions(effect.conditions, binding);
  if (!conditions) return std::nullopt;
  return ActionEffect{std::move(*conditions), relevant_changes(effect.adds, binding),
                      relevant_changes(effect.dels, binding)};
}

bool is_twin_fact(int fact) { return is_twin(grelevant_facts[fact]); }

void let_twin_deletes_win(ActionEffect& effect) {
  static NumberSet deleted;
  static NumberSet deleted_after_start;
  deleted.clear();
  deleted_after_start.clear();
  for (const GroundLiteral& del : effect.dels) {
    deleted.insert(del.fact);
    if (del.when != kAtStart) deleted_after_start.insert(del.fact);
  }
  std::erase_if(effect.adds, [](const GroundLiteral& add) {
    return (add.when == kAtEnd ? deleted_after_start : deleted).contains(add.fact) && is_twin_fact(add.fact);
  });
}

void release_templates() {
  release(greached_actions, geasy_templates, ghard_templates, geasy_operators);
  release(atoms, statuses, goal_disjuncts, goal_effects);
  rule_readers = {};
}

// Few strategies ask, so the index is made on the first call.
int find_relevant_fact(const Fact& fact) {
  static AtomTable index;
  while (index.size() < size_of(grelevant_facts)) index.insert(grelevant_facts[index.size()]);
  return index.find(fact);
}

int find_relevant_fact(int predicate, std::initializer_list<int> args) {
  Fact fact{.predicate = predicate};
  std::ranges::copy(args, fact.args.begin());
  return find_relevant_fact(fact);
}

}  // namespace korvex
