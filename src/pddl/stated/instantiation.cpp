/*
 * Turns the formulas, expressions and changes of `gstated` into numbered ground conditions, terms
 * and cells held in `formulas`. The constructor does so for the goal, metric, timed literals and
 * constraints, while `readings` does it for one action call at a time and keeps the result. All of
 * this works under the one set of bindings in `formulas.bindings`, so the variables around a
 * formula must be bound before it is grounded. Steps and modals point into `gstated`, which must
 * be filled beforehand and stay unchanged while they are in use.
 */
#include "pddl/stated/instantiation.h"

#include "support/containers.h"

namespace korvex::stated {
namespace {

// The value that a modal's first condition must take in some state for it to be broken.
bool breaking_value(ConKind kind) { return kind >= ConKind::AtMostOnce && kind <= ConKind::AlwaysWithin; }

// Collects the patterns of `Instantiation::mentions`.
class MentionCollector {
 public:
  explicit MentionCollector(Bindings& bindings) : bindings_(bindings) {}

  // Negations and quantifiers make no difference here: an atom counts as mentioned wherever it
  // stands.
  void add(const Formula& formula) {
    if (formula.kind == Formula::Kind::Atom) add(formula.atom);
    for (const Expression& side : formula.sides) add(side);
    for (const Formula& part : formula.parts) add(part);
  }

  void add(const Expression& expression) {
    if (expression.operation == Operation::Fluent) add(expression.fluent);
    for (const Expression& operand : expression.operands) add(operand);
  }

  TupleTable finish() {
    // `patterns_` is also the work list: bodies added here append patterns that this loop reaches
    // later, so the size is read anew each round. A pattern entered twice keeps its first number,
    // so a recursive rule does not append it again.
    for (int pattern = 0; pattern < patterns_.size(); ++pattern) {
      for (const Rule& rule : gstated.symbols[patterns_.symbol(pattern)].rules) {
        // `add` resolves the body under the bindings as they stand after the match, so it must run
        // before the next head is tried.
        if (bindings_.match(rule.head, patterns_.arguments(pattern))) add(rule.body);
      }
    }
    return std::move(patterns_);
  }

 private:
  void add(const Pattern& pattern) {
    if (!gstated.symbols[pattern.symbol].is_static()) patterns_.enter(pattern.symbol, bindings_.resolved(pattern));
  }

  Bindings& bindings_;
  TupleTable patterns_;
};

}  // namespace

Instantiation::Instantiation() {
  goal = formulas.condition(gstated.goal);
  if (gstated.metric) metric = formulas.term(*gstated.metric);
  for (const TimedLiteral& timed : gstated.timed_literals) timed_literals.push_back({timed.time, ground(timed.change)});
  // Stable, so that literals of equal time keep the order in which `gstated` lists them.
  std::ranges::stable_sort(timed_literals, {}, &GroundTimedLiteral::time);
  for (const Constraint& constraint : gstated.constraints) add_constraints(constraint);
  // Comes last, because grounding the goal, metric and constraints is what meets the derived
  // atoms.
  formulas.define_derived_atoms();
}

const std::vector<GroundStep>& Instantiation::readings(int action, std::span<const int> objects) {
  // A repeated call gets its old number. A new one gets the next number, which is the index that
  // `emplace_back` fills below, so `calls_` and `readings_` must grow in step.
  const int call = calls_.enter(action, objects);
  if (call < size_of(readings_)) return readings_[call];

  const Action& stated = gstated.actions[action];
  // A deque leaves its elements in place when it grows at the end, so references returned by
  // earlier calls stay valid.
  std::vector<GroundStep>& found = readings_.emplace_back();
  formulas.bindings.bind(stated.parameters, objects);
  // An earlier step may have left the locals bound, and here they are to be chosen afresh.
  formulas.bindings.unbind(stated.locals);
  formulas.bindings.for_each(stated.locals, stated.condition[kStart], true, [&] {
    add_reading(stated, found);
    return true;
  });
  formulas.define_derived_atoms();
  return found;
}

TupleTable Instantiation::mentions(const GroundStep& step, Phase phase) {
  const Action& action = *step.action;
  formulas.bindings.bind(action.parameters, step.objects);
  // Relies on the order that `add_reading` gives the objects: with two parameters and one local,
  // the local is object 2.
  formulas.bindings.bind(action.locals, std::span(step.objects).subspan(action.parameters.size()));
  MentionCollector collector(formulas.bindings);
  collector.add(action.condition[phase]);
  for (const ActionPreference& preference : action.preferences) collector.add(preference.condition[phase]);
  for (const Effect& effect : action.effects) collector.add(effect.condition[phase]);
  for (const DurationBound& bound : action.duration) {
    if (bound.phase == phase) collector.add(bound.value);
  }
  return collector.finish();
}

ByPhase<Condition> Instantiation::by_phase(const ByPhase<Formula>& condition) {
  return {formulas.condition(condition[kStart]), formulas.condition(condition[kDuring]),
          formulas.condition(condition[kEnd])};
}

GroundChange Instantiation::ground(const Change& change) {
  GroundChange result{change.kind, change.phase, formulas.cell(change.target)};
  // For an Add or Delete `value` stays 0, which is also the number of a real term, so readers must
  // ask `is_numeric` first.
  if (result.is_numeric()) result.value = formulas.term(change.value);
  return result;
}

void Instantiation::add_reading(const Action& action, std::vector<GroundStep>& readings) {
  GroundStep step{.action = &action, .objects = {}, .condition = by_phase(action.condition)};
  // Only a start condition that folds to false drops the reading. One that folds to false in a
  // later phase stays in the step.
  if (step.condition[kStart] == kFalse) return;
  for (const std::vector<int>* variables : {&action.parameters, &action.locals}) {
    for (const int variable : *variables) step.objects.push_back(formulas.bindings.resolved(encode_variable(variable)));
  }
  for (const DurationBound& bound : action.duration) {
    step.duration.push_back({bound.phase, bound.comparator, formulas.term(bound.value)});
  }
  for (const ActionPreference& preference : action.preferences) {
    formulas.bindings.for_each(preference.variables, Formula{}, true, [&] {
      step.preferences.push_back({preference.preference, by_phase(preference.condition)});
      return true;
    });
  }
  for (const Effect& effect : action.effects) add_effects(effect, step);
  readings.push_back(std::move(step));
}

void Instantiation::add_effects(const Effect& effect, GroundStep& step) {
  formulas.bindings.for_each(effect.variables, effect.condition[kStart], true, [&] {
    GroundEffect instance{by_phase(effect.condition)};
    if (instance.condition[kStart] == kFalse) return true;
    for (const Change& change : effect.changes) instance.changes.push_back(ground(change));
    step.effects.push_back(std::move(instance));
    return true;
  });
}

void Instantiation::add_constraints(const Constraint& constraint) {
  const auto add_binding = [&] {
    // The modals of one binding lie side by side: if two exist and this binding adds three, its
    // range is [2, 5). A binding that adds none is not recorded.
    const int begin = size_of(modals);
    for (const Modal& part : constraint.parts) add_modals(part);
    if (size_of(modals) > begin) constraints.push_back({constraint.preference, begin, size_of(modals)});
    return true;
  };
  // With a single part, bindings under which its first condition cannot take the breaking value
  // can be passed over at once. With several parts, such a binding may still break another part,
  // so all bindings are tried.
  if (constraint.parts.size() == 1) {
    const Modal& only = constraint.parts.front();
    formulas.bindings.for_each(constraint.variables, only.first, breaking_value(only.kind), add_binding);
  } else {
    formulas.bindings.for_each(constraint.variables, Formula{}, true, add_binding);
  }
}

void Instantiation::add_modals(const Modal& modal) {
  const bool breaking = breaking_value(modal.kind);
  formulas.bindings.for_each(modal.variables, modal.first, breaking, [&] {
    const Condition first = formulas.condition(modal.first);
    // A first condition folded to the opposite of the breaking value can never break the modal, so
    // nothing is kept for it.
    if (first != (breaking ? kFalse : kTrue)) modals.push_back({&modal, first, formulas.condition(modal.second)});
    return true;
  });
}

}  // namespace korvex::stated
