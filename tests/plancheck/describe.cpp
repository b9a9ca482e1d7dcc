/*
 * Turns numbers, atoms, expressions and conditions into parenthesised text, and explains why a
 * condition lacks the truth value that was wanted. The `describe` functions only print, with
 * objects in place of the variables that are bound at the time. `explain` walks down a condition
 * to the parts responsible, swapping the wanted value at each negation, and ends with evidence
 * such as the last change of a fact or the two sides of a comparison. It evaluates again as it
 * goes, so the evaluator must still have the state, binding and phase in which the condition
 * failed.
 */
#include "describe.h"

#include <algorithm>
#include <cstdio>

namespace {

// Tested before an item is added, so a text can exceed it by its last item: 590 characters plus a
// space and an item of 50 give 641, and the next item becomes " ...".
constexpr size_t kMaxText = 600;

// Adds an item to a list unless the list is already too long to be of help.
void append(std::string& text, const std::string& item, const char* separator = " ") {
  if (text.size() < kMaxText)
    text += separator + item;
  else if (!text.ends_with(" ..."))
    text += " ...";
}

std::string describeCall(const Evaluator& evaluator, const std::string& name, const std::vector<Term>& arguments) {
  std::string text = "(" + name;
  for (const Term& term : arguments) {
    // An id is an index into the variables or into the objects, depending on `isVariable`. A
    // variable without an object is printed by its name.
    const int object = term.isVariable ? evaluator.binding()[term.id] : term.id;
    text += " " + (object == kUnbound ? evaluator.task().variables[term.id].name : evaluator.task().objects[object]);
  }
  return text + ")";
}

template <typename Formula>
std::string describeList(const Evaluator& evaluator, std::string_view head, const std::vector<Formula>& items) {
  std::string text = "(" + std::string(head);
  for (const Formula& item : items) append(text, describe(evaluator, item));
  return text + ")";
}

std::string describeDeclarations(const Task& task, const Variables& variables) {
  std::string text;
  for (int variable : variables)
    text += (text.empty() ? "" : " ") + task.variables[variable].name + " - " + task.typeOf(variable).name;
  return "(" + text + ")";
}

std::string history(Evaluator& evaluator, const Atom& atom) {
  // Derived facts are computed by rules rather than set by a step, so they have no author to look
  // up.
  if (evaluator.task().symbols[atom.symbol].stratum >= 0) return "derived";
  const State::Entry* entry = evaluator.state().find(evaluator.ground(atom));
  // A missing entry means that the fact was never set; an empty author means that it was set while
  // the initial state was loaded.
  return entry && !entry->lastChange.empty() ? "last changed by " + entry->lastChange : "as in the initial state";
}

std::string explainParts(Evaluator& evaluator, const Condition& condition, bool wanted) {
  // A conjunction that should be true, or a disjunction that should be false, is spoilt by a
  // single part, so the first such part is explained. In the two other cases each part
  // contributes, and they are listed together.
  if ((condition.kind == Condition::And) == wanted) {
    for (const Condition& part : condition.parts)
      if (evaluator.holds(part) != wanted) return explain(evaluator, part, wanted);
  }
  std::string text = "every alternative fails:";
  for (const Condition& part : condition.parts) append(text, "{" + explain(evaluator, part, wanted) + "}");
  return text;
}

std::string explainCounterexample(Evaluator& evaluator, const Condition& quantifier, bool wanted) {
  const Condition& body = quantifier.parts[0];
  // Looks for objects that give the body the unwanted value: false for a forall that should hold,
  // true for an exists that should not. `at(0)` needs at least one, which exists as long as the
  // quantifier really has the wrong value.
  const Tuple objects = evaluator.matches(quantifier.variables, body, !wanted).at(0);
  std::string text = "for";
  for (size_t i = 0; i < objects.size(); ++i)
    text += " " + evaluator.task().variables[quantifier.variables[i]].name + "=" + evaluator.task().objects[objects[i]];
  // The objects stay bound during the explanation of the body, so that nested parts are evaluated
  // and printed with them.
  evaluator.bind(quantifier.variables, objects);
  text += ", " + explain(evaluator, body, wanted);
  evaluator.unbind(quantifier.variables);
  return text;
}

}  // namespace

std::string describe(double number) {
  char text[32];
  // Twelve digits hide rounding noise: 0.1 + 0.2 prints as 0.3. The comparison with 0 turns a
  // negative zero into a plain one, which would print as "-0".
  std::snprintf(text, sizeof text, "%.12g", number == 0 ? 0.0 : number);
  return text;
}

std::string describe(const Task& task, const GroundAtom& atom) {
  std::string text = "(" + task.symbols[atom.symbol].name;
  for (int object : atom.arguments) text += " " + task.objects[object];
  return text + ")";
}

std::string describe(const Evaluator& evaluator, const Expression& expression) {
  switch (expression.kind) {
    case Expression::Number: return describe(expression.number);
    case Expression::Duration: return "?duration";
    case Expression::TotalTime: return "(total-time)";
    case Expression::Violations: return "(is-violated " + expression.preference + ")";
    case Expression::Fluent:
      return describeCall(evaluator, evaluator.task().symbols[expression.fluent.symbol].name,
                          expression.fluent.arguments);
    // The kind is the index into `kOperators`, so the order of that table must follow the
    // enumeration.
    default: return describeList(evaluator, Expression::kOperators[expression.kind], expression.operands);
  }
}

std::string describe(const Evaluator& evaluator, const Condition& condition) {
  const Task& task = evaluator.task();
  const auto list = [&](std::string_view head) { return describeList(evaluator, head, condition.parts); };
  switch (condition.kind) {
    case Condition::And: return list("and");
    case Condition::Or: return list("or");
    case Condition::Not: return list("not");
    case Condition::Forall: return list("forall " + describeDeclarations(task, condition.variables));
    case Condition::Exists: return list("exists " + describeDeclarations(task, condition.variables));
    case Condition::Timed: return list(kPhaseNames[static_cast<size_t>(condition.phase)]);
    case Condition::Fact:
      return describeCall(evaluator, task.symbols[condition.atom.symbol].name, condition.atom.arguments);
    case Condition::Same: return describeCall(evaluator, "=", condition.atom.arguments);
    case Condition::Compare:
      return describeList(evaluator, kComparisonNames[static_cast<size_t>(condition.comparison)], condition.sides);
  }
  return "";
}

std::string describe(const Evaluator& evaluator, const Modality& modality) {
  std::string head(Modality::kNames[modality.kind]);
  for (double time : modality.times) head += " " + describe(time);
  return describeList(evaluator, head, modality.conditions);
}

// Call it only when the condition's value differs from `wanted`; the closing text states that
// difference without testing it.
std::string explain(Evaluator& evaluator, const Condition& condition, bool wanted) {
  std::string detail;
  switch (condition.kind) {
    case Condition::And:
    case Condition::Or: return explainParts(evaluator, condition, wanted);
    // A negated fact that should hold but does not is reported through the fact itself, as "must
    // be false but is true".
    case Condition::Not: return explain(evaluator, condition.parts[0], !wanted);
    case Condition::Timed: return explain(evaluator, condition.parts[0], wanted);
    case Condition::Forall:
    case Condition::Exists:
      // For the opposite cases no single choice of objects is to blame, so the quantifier is
      // printed whole.
      if ((condition.kind == Condition::Forall) == wanted) return explainCounterexample(evaluator, condition, wanted);
      break;
    case Condition::Fact: detail = " [" + history(evaluator, condition.atom) + "]"; break;
    case Condition::Same: break;
    case Condition::Compare:
      detail = " [left side " + describe(evaluator.value(condition.sides[0])) + ", right side " +
               describe(evaluator.value(condition.sides[1])) + "]";
      break;
  }
  return describe(evaluator, condition) + (wanted ? " is false" : " must be false but is true") + detail;
}
