/*
 * Copies the parsed task from `gparsed` into `gstated`, then assigns strata to the derived
 * predicates. `Snapshot` goes through the parser's tables one after another, and its `Translator`
 * replaces names by the task's own numbers. Variables are known to it through `Scope` objects, so
 * a scope must live until everything under its quantifier has been translated. Nested conditions,
 * effects and constraints are flattened on the way: the quantifiers met on the way down are
 * gathered in lists of variables. Stratification needs the rules of all symbols and therefore runs
 * last.
 */
#include "pddl/stated/stated_task.h"

#include <ranges>

#include "pddl/stated/translation.h"
#include "support/containers.h"

namespace korvex {
namespace stated {
namespace {

// Takes `outer` by value, so that sibling branches of a recursion each extend their own copy.
std::vector<int> joined(std::vector<int> outer, const std::vector<int>& inner) {
  append(outer, inner);
  return outer;
}

ChangeKind change_kind_of(NumericEffectKind kind) {
  switch (kind) {
    case NumericEffectKind::ScaleUp: return ChangeKind::ScaleUp;
    case NumericEffectKind::ScaleDown: return ChangeKind::ScaleDown;
    case NumericEffectKind::Increase: return ChangeKind::Increase;
    case NumericEffectKind::Decrease: return ChangeKind::Decrease;
    default: return ChangeKind::Assign;
  }
}

// Evaluates without a state, so a leaf other than a number is undefined, and as a NaN it makes the
// arithmetic above it undefined too. 6 / (1 + 2) gives 2.
double constant_value(const Expression& expression) {
  if (expression.operands.empty()) return expression.operation == Operation::Number ? expression.number : kUndefined;
  return calculate(expression.operation, constant_value(expression.operands[0]),
                   constant_value(expression.operands[1]));
}

class Snapshot {
 public:
  void take() {
    for (const PlOperator& op : gparsed.gloaded_ops) keep_operator(op);
    for (const PlDP& rule : gparsed.gloaded_dps) keep_rule(rule.params, rule.head, rule.body);
    for (const PlNode& element : gparsed.gorig_initial_facts) keep_initial(element);
    for (const TimedInitialLiteral& timed : gparsed.gtils) keep_timed_literal(timed);
    gstated.goal = names_.formula(gparsed.gorig_goal_facts);
    for (const PrefNode& preference : gparsed.gloaded_preferences | std::views::reverse) keep_preference(preference);
    // The new constraint has no preference number and so is a hard one. If `add_modals` skips a
    // preferred node, the constraint stays without parts, and grounding makes nothing of it.
    for (const ConNode& node : gparsed.gloaded_constraints) add_modals(node, {}, gstated.constraints.emplace_back());
    if (gparsed.gparse_metric) gstated.metric = names_.expression(*gparsed.gparse_metric);
  }

 private:
  void keep_operator(const PlOperator& op) {
    if (op.kind == OperatorKind::Action) keep_action(op);
    if (op.kind == OperatorKind::PreferenceVariant) {
      // A variant takes the number of the action kept last, so in the parser's list it must come
      // after its own action and before the next one.
      gstated.action_numbers[op.name] = size_of(gstated.actions) - 1;
      if (!op.broken_preferences.empty()) gstated.broken_preferences[op.name] = op.broken_preferences;
    }
    if (op.kind == OperatorKind::DerivedRule) {
      const PlNode& head = op.effects.is(Connective::Atom) ? op.effects : op.effects.son();
      keep_rule(op.params, head.atom, op.preconds);
    }
  }

  void keep_action(const PlOperator& op) {
    const Translator::Scope scope(names_, op.params);
    // The scope lists the real parameters first. With three variables and two real parameters,
    // only the third is a local.
    const auto first_local = scope.variables().begin() + op.number_of_real_params;
    Action action{.name = op.name,
                  .durative = op.durative,
                  .parameters = {scope.variables().begin(), first_local},
                  .locals = {first_local, scope.variables().end()},
                  .condition = by_phase(op.preconds)};
    for (const DurationConstraint& bound : op.duration) {
      action.duration.push_back({phase_of(bound.timing), bound.comp, names_.expression(bound.value)});
    }
    add_preferences(op.preconds, {}, action);
    add_effect(op.effects, {}, action);
    gstated.durative |= op.durative;
    // Taken before the `push_back`, so the size is the index that the action is about to get.
    gstated.action_numbers[op.name] = size_of(gstated.actions);
    gstated.actions.push_back(std::move(action));
  }

  ByPhase<Formula> by_phase(const PlNode& node) {
    return {names_.formula_in(kStart, node), names_.formula_in(kDuring, node), names_.formula_in(kEnd, node)};
  }

  void add_preferences(const PlNode& node, const std::vector<int>& variables, Action& action) {
    // Tested before the connective, as a preference ends the descent: its body comes from the
    // declaration and is not searched for further ones.
    if (node.preference != kNoPreference) {
      const PrefNode& declared = gparsed.preference(node.preference);
      ActionPreference preference{names_.preference(declared.pref_name), variables};
      if (node.timing == Timing::None) {
        // Without a timing of its own, the preference has its phases inside the body. Otherwise
        // the whole body belongs to the one phase of the node, and the other two keep the default
        // condition, which is true.
        preference.condition = by_phase(declared.body.cond1);
      } else {
        preference.condition[phase_of(node.timing)] = names_.formula(declared.body.cond1);
      }
      action.preferences.push_back(std::move(preference));
    } else if (node.is(Connective::And) || node.is(Connective::All)) {
      const Translator::Scope scope(names_, node.parse_vars);
      for (const PlNode& son : node.sons) add_preferences(son, joined(variables, scope.variables()), action);
    }
  }

  // `effect` brings the quantifiers and conditions around `node`.
  void add_effect(const PlNode& node, Effect effect, Action& action) {
    // `add_changes` fills this effect and calls back here for each quantifier or condition inside
    // it. Inner effects are therefore stored before the outer one: for p together with a forall
    // over q and a conditional s, the order is s, q, p.
    add_changes(node, effect, action);
    // Grounding folds away what is static, so each changed symbol has to be marked here.
    for (const Change& change : effect.changes) gstated.symbols[change.target.symbol].changed = true;
    if (!effect.changes.empty()) action.effects.push_back(std::move(effect));
  }

  void add_changes(const PlNode& node, Effect& effect, Action& action) {
    const Phase phase = phase_of(node.timing);
    switch (node.connective) {
      case Connective::Atom: effect.changes.push_back({ChangeKind::Add, phase, names_.atom(node.atom)}); break;
      case Connective::Not:
        if (!node.son().is(Connective::Atom)) break;
        effect.changes.push_back({ChangeKind::Delete, phase, names_.atom(node.son().atom)});
        break;
      case Connective::Nef:
        if (node.is_duration_assignment()) break;
        effect.changes.push_back(
            {change_kind_of(node.neft), phase, names_.fluent(node.lh().atom), names_.expression(node.rh())});
        break;
      case Connective::All: {
        const Translator::Scope scope(names_, node.parse_vars);
        // Hands on the variables and conditions but not the changes gathered so far, which would
        // otherwise be repeated for every object.
        add_effect(node.son(), {joined(effect.variables, scope.variables()), effect.condition}, action);
        break;
      }
      case Connective::When: {
        Effect inner{effect.variables, effect.condition};
        for (const Phase each : kPhases) {
          // Works because each phase's condition starts as an empty And, which is true. A `when` b
          // inside a `when` a thus yields And(a, b).
          inner.condition[each].parts.push_back(names_.formula_in(each, node.condition()));
        }
        add_effect(node.effect(), std::move(inner), action);
        break;
      }
      default:
        // A conjunction puts all its changes into the same effect, since they share quantifiers
        // and conditions.
        for (const PlNode& son : node.sons) add_changes(son, effect, action);
    }
  }

  void keep_rule(const TypedList& parameters, const TokenList& head, const PlNode& body) {
    const Translator::Scope scope(names_, parameters);
    Rule rule{names_.atom(head), names_.formula(body)};
    // Having a rule is what makes a symbol derived, so this also stops it from counting as static.
    gstated.symbols[rule.head.symbol].rules.push_back(std::move(rule));
  }

  void keep_initial(const PlNode& element) {
    if (element.is(Connective::Atom)) set_initial(names_.atom(element.atom), 1);
    if (element.is(Connective::Comp) && element.lh().kind == ParseExpKind::FunctionHead) {
      set_initial(names_.fluent(element.lh().atom), constant_value(names_.expression(element.rh())));
    }
  }

  static void set_initial(const Pattern& ground, double value) {
    // A tuple entered before keeps its number, so a number equal to the count of values marks a
    // new one. `initial` and `initial_values` must grow together for this to hold. For a repeated
    // element the last value wins, and the symbol still lists the tuple once.
    const int tuple = gstated.initial.enter(ground.symbol, ground.args);
    if (tuple == size_of(gstated.initial_values)) {
      gstated.initial_values.emplace_back();
      gstated.symbols[ground.symbol].initial.push_back(tuple);
    }
    gstated.initial_values[tuple] = value;
  }

  void keep_timed_literal(const TimedInitialLiteral& timed) {
    Change change{timed.negated ? ChangeKind::Delete : ChangeKind::Add, kStart, names_.atom(timed.literal)};
    // Without this mark, a predicate that only timed literals change would count as static.
    gstated.symbols[change.target.symbol].changed = true;
    gstated.timed_literals.push_back({timed.time, std::move(change)});
  }

  void keep_preference(const PrefNode& declared) {
    // Preferences in preconditions are kept with their action, by `add_preferences`.
    if (declared.section == PrefSection::Precondition) return;
    const Translator::Scope scope(names_, declared.params);
    // The preference's own parameters go to the constraint, where each binding counts separately.
    // Variables of a forall inside the body go to the modals, so their bindings together count
    // once.
    Constraint constraint{declared.hard ? kNoPreference : names_.preference(declared.pref_name), scope.variables()};
    constraint.number = declared.number;
    add_modals(declared.body, {}, constraint);
    gstated.constraints.push_back(std::move(constraint));
  }

  void add_modals(const ConNode& node, const std::vector<int>& variables, Constraint& constraint) {
    if (node.preferred) return;
    if (node.connective == ConKind::And || node.connective == ConKind::Forall) {
      const Translator::Scope scope(names_, node.vars);
      for (const ConNode& son : node.sons) add_modals(son, joined(variables, scope.variables()), constraint);
      return;
    }
    // A bare condition is treated as one on the final state.
    constraint.parts.push_back({node.connective == ConKind::Atom ? ConKind::AtEnd : node.connective, node.time1,
                                node.time2, variables, names_.formula(node.cond1), names_.formula(node.cond2)});
  }

  Translator names_;
};

// The lowest stratum in which a rule may have this formula in its body.
int stratum_needed(const Formula& formula, bool denied) {
  if (formula.kind == Formula::Kind::Atom) {
    const Symbol& symbol = gstated.symbols[formula.atom.symbol];
    // A denied predicate must be settled one stratum below, hence the added 1. An atom that is not
    // derived asks for nothing.
    return symbol.is_derived() ? symbol.stratum + denied : 0;
  }
  int needed = 0;
  for (const Formula& part : formula.parts) {
    // Each Not flips the flag: with p in stratum 1, not p needs stratum 2, but not not p needs
    // only 1.
    needed = std::max(needed, stratum_needed(part, denied != (formula.kind == Formula::Kind::Not)));
  }
  return needed;
}

// Strata keep rising only when a predicate depends on its own denial.
void stratify() {
  // Repeats until a round raises nothing, since a raised symbol may in turn raise those whose
  // rules read it.
  for (bool raised = true; raised && gstated.stratified;) {
    raised = false;
    for (Symbol& symbol : gstated.symbols) {
      for (const Rule& rule : symbol.rules) {
        const int needed = stratum_needed(rule.body, false);
        raised |= needed > symbol.stratum;
        symbol.stratum = std::max(symbol.stratum, needed);
        gstated.strata = std::max(gstated.strata, needed + 1);
      }
    }
    // Without a cycle through a denial, n symbols need no more than n strata, so exceeding n + 1
    // proves a cycle and ends the loop. If p is the only symbol and its rule denies p, the count
    // goes to 2, then 3, and the task is marked as not stratified.
    gstated.stratified = gstated.strata <= size_of(gstated.symbols) + 1;
  }
}

}  // namespace
}  // namespace stated

void keep_stated_task() {
  // Starts from an empty task, so a second call does not add to the first. It also leaves dangling
  // any pointer that an earlier `Instantiation` took into the old one.
  gstated = {};
  stated::Snapshot().take();
  stated::stratify();
}

}  // namespace korvex
