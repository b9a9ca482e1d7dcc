// The task as its files state it, before any rewriting. Both front ends take this snapshot right
// after parsing; the plan check replays plans against it, and so depends neither on grounding nor
// on what a strategy did to the tables. Its numbers for objects and symbols are its own.
// instantiation.h grounds as much of it as a plan needs.
#pragma once

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "pddl/parse_tree.h"
#include "pddl/stated/tuple_table.h"

namespace korvex {
namespace stated {

// Plain, because it indexes `ByPhase`. An instantaneous action has only a start.
enum Phase { kStart, kDuring, kEnd };
inline constexpr std::array kPhases = {kStart, kDuring, kEnd};

template <class T>
using ByPhase = std::array<T, kPhases.size()>;

// An atom or a fluent. Arguments are objects or variables, coded as in pddl/fact.h. Every variable
// of the task has a number of its own.
struct Pattern {
  int symbol = 0;
  std::vector<int> args = {};
};

// The value of a fluent that has none. Arithmetic hands it on.
inline constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();

enum class Operation { Number, Fluent, Duration, TotalTime, Violations, Plus, Minus, Times, Divide };

constexpr bool is_arithmetic(Operation operation) { return operation >= Operation::Plus; }

constexpr double calculate(Operation operation, double left, double right) {
  switch (operation) {
    case Operation::Plus: return left + right;
    case Operation::Minus: return left - right;
    case Operation::Times: return left * right;
    default: return right == 0 ? kUndefined : left / right;
  }
}

struct Expression {
  Operation operation = Operation::Number;
  double number = 0;
  Pattern fluent = {};
  int preference = kNoPreference;         // whose violations are counted
  std::vector<Expression> operands = {};  // none or two
};

// True is an empty And, and false an empty Or.
struct Formula {
  enum class Kind { And, Or, Not, Forall, Exists, Atom, Equal, Compare };

  Kind kind = Kind::And;
  Pattern atom = {};  // Equal has only the arguments
  Comparator comparator = Comparator::None;
  std::vector<Expression> sides = {};
  std::vector<int> variables = {};
  std::vector<Formula> parts = {};

  bool is_true() const { return kind == Kind::And && parts.empty(); }
};

enum class ChangeKind { Add, Delete, Assign, ScaleUp, ScaleDown, Increase, Decrease };

struct Change {
  ChangeKind kind = ChangeKind::Add;
  Phase phase = kStart;
  Pattern target = {};
  Expression value = {};
};

// The changes under one nest of quantifiers and conditions.
struct Effect {
  std::vector<int> variables = {};
  ByPhase<Formula> condition = {};
  std::vector<Change> changes = {};
};

struct ActionPreference {
  int preference = 0;
  std::vector<int> variables = {};
  ByPhase<Formula> condition = {};
};

// (comparator ?duration value)
struct DurationBound {
  Phase phase = kStart;
  Comparator comparator = Comparator::Equal;
  Expression value = {};
};

struct Action {
  std::string name;
  bool durative = false;
  std::vector<int> parameters = {};
  std::vector<int> locals = {};  // from :vars, which a plan does not show
  ByPhase<Formula> condition = {};
  std::vector<DurationBound> duration = {};
  std::vector<ActionPreference> preferences = {};
  std::vector<Effect> effects = {};
};

struct Rule {
  Pattern head;
  Formula body;
};

// A modal operator, for all bindings of `variables`.
struct Modal {
  ConKind kind = ConKind::AtEnd;
  double time1 = 0;
  double time2 = 0;
  std::vector<int> variables = {};
  Formula first = {};
  Formula second = {};
};

// A hard constraint or a preference, which counts once for each binding that breaks a part of it.
struct Constraint {
  int preference = kNoPreference;
  std::vector<int> variables = {};
  std::vector<Modal> parts = {};
  int number = kNoPreference;  // of its `PrefNode`, if it has one
};

struct TimedLiteral {
  double time = 0;
  Change change = {};
};

// A predicate or a function.
struct Symbol {
  std::string name;
  bool numeric = false;
  bool changed = false;           // by an action or a timed literal
  std::vector<Rule> rules = {};   // of a derived predicate
  int stratum = 0;                // its rules deny only derived predicates of lower strata
  std::vector<int> initial = {};  // its tuples in `Task::initial`

  bool is_derived() const { return !rules.empty(); }
  bool is_static() const { return !changed && !is_derived(); }
};

struct Task {
  std::vector<std::string> objects;
  std::unordered_map<std::string, int> object_numbers;
  std::vector<std::vector<int>> types;  // the objects of each, in ascending order
  std::vector<int> variable_types;
  std::vector<Symbol> symbols;
  std::vector<std::string> preference_names;

  std::vector<Action> actions;
  std::unordered_map<std::string, int> action_numbers;  // also by the names of preference variants
  // By the name of a variant that breaks preferences of its action: their numbers, ascending.
  std::unordered_map<std::string, std::vector<int>> broken_preferences;
  bool durative = false;  // some action is
  int strata = 1;
  bool stratified = true;

  TupleTable initial;                  // the true atoms and the defined fluents
  std::vector<double> initial_values;  // 1 for an atom
  std::vector<TimedLiteral> timed_literals;
  Formula goal;
  std::vector<Constraint> constraints;  // goal preferences included
  std::optional<Expression> metric;

  bool knows_time() const { return durative || !timed_literals.empty(); }
  const std::vector<int>& range_of(int variable) const { return types[variable_types[variable]]; }
  bool admits(int variable, int object) const { return std::ranges::binary_search(range_of(variable), object); }
};

}  // namespace stated

inline stated::Task gstated;

// Fills `gstated` from `gparsed`. It reports nothing: faults are the front end's to find.
void keep_stated_task();

}  // namespace korvex
