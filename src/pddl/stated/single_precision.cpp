/*
 * Walks the numbers of `gstated` for the first whole one that float cannot hold and, if there is
 * one, words a message about it for a run without a plan. `Finder` passes every number it meets
 * through `is_rounded_by_float` and keeps the first hit. The task must have been kept in `gstated`
 * before.
 */
#include "pddl/stated/single_precision.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "pddl/parse_tree.h"
#include "pddl/stated/stated_task.h"
#include "support/fatal.h"
#include "support/formatted.h"

namespace korvex {
namespace {

using namespace stated;

// Visits the formulas and expressions of the task in the order of its files and stops at the
// first number that float rounds.
class Finder {
 public:
  std::optional<double> in_task() {
    for (const double value : gstated.initial_values) look_at(value);
    for (const Action& action : gstated.actions) look_at(action);
    for (const Symbol& symbol : gstated.symbols) {
      for (const Rule& rule : symbol.rules) look_at(rule.body);
    }
    look_at(gstated.goal);
    for (const Constraint& constraint : gstated.constraints) {
      for (const Modal& modal : constraint.parts) {
        look_at(modal.first);
        look_at(modal.second);
      }
    }
    return found_;
  }

 private:
  void look_at(double number) {
    // Later hits do not replace the first, so the order of the visits decides which number is
    // named.
    if (!found_ && is_rounded_by_float(number)) found_ = number;
  }

  void look_at(const Expression& expression) {
    // In a node that is not a number this field keeps its default 0, which float holds, so it
    // needs no test of the operation.
    look_at(expression.number);
    for (const Expression& operand : expression.operands) look_at(operand);
  }

  void look_at(const Formula& formula) {
    for (const Expression& side : formula.sides) look_at(side);
    for (const Formula& part : formula.parts) look_at(part);
  }

  void look_at(const ByPhase<Formula>& condition) {
    for (const Formula& formula : condition) look_at(formula);
  }

  void look_at(const Action& action) {
    look_at(action.condition);
    for (const DurationBound& bound : action.duration) look_at(bound.value);
    for (const ActionPreference& preference : action.preferences) look_at(preference.condition);
    for (const Effect& effect : action.effects) {
      look_at(effect.condition);
      for (const Change& change : effect.changes) look_at(change.value);
    }
  }

  std::optional<double> found_;
};

// The number as the file writes it, where the parser has kept that.
std::string written(double number) {
  const auto& texts = gparsed.inexact_numbers;
  // Compares by value, since the text may be written in many ways. Without a match, 17 significant
  // digits still identify the double.
  const auto text =
      std::ranges::find_if(texts, [&](const std::string& t) { return std::strtod(t.c_str(), nullptr) == number; });
  return text == texts.end() ? formatted("%.17g", number) : *text;
}

}  // namespace

bool is_rounded_by_float(double number) {
  // Drops fractions as well as infinities and NaN, which is how an undefined initial value is
  // stored.
  if (!std::isfinite(number) || std::trunc(number) != number) return false;
  // The range is tested first because converting a double beyond it to float is undefined.
  // 16777217 becomes 16777216 as a float and so counts as rounded, while 16777216 does not.
  return std::abs(number) > std::numeric_limits<float>::max() || static_cast<float>(number) != number;
}

std::optional<double> first_number_rounded_by_float() { return Finder().in_task(); }

void blame_missing_plan_on_rounded_number() {
  const std::optional<double> number = first_number_rounded_by_float();
  if (!number) return;
  constexpr const char* kCause = "No plan found, perhaps because the search holds numbers in single precision";
  const std::string text = written(*number);
  // A number such as 1e39 gets the first wording, and 16777217 the second.
  blame_missing_plan_on(std::abs(*number) > std::numeric_limits<float>::max()
                            ? formatted("%s, and %s is out of its range.\n", kCause, text.c_str())
                            : formatted("%s, which cannot hold %s exactly.\n", kCause, text.c_str()));
}

}  // namespace korvex
