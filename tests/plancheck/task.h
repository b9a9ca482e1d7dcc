// The task model: a domain and a problem with all names resolved to indices. Nothing is grounded.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

using Tuple = std::vector<int>;      // indices into Task::objects
using Variables = std::vector<int>;  // indices into Task::variables
using Binding = std::vector<int>;    // for every variable of the task, an object or kUnbound
constexpr int kUnbound = -1;

struct Type {
  std::string name;
  Tuple objects;
  std::vector<bool> contains;  // by object
};

// Every declaration of a variable has its own entry, so scopes never collide.
struct Variable {
  std::string name;
  int type = 0;
};

// A predicate or a function.
struct Symbol {
  std::string name;
  size_t arity = 0;
  int stratum = -1;  // for a derived predicate, the stratum that defines it
};

struct Term {
  bool isVariable = false;
  int id = 0;
  auto operator<=>(const Term&) const = default;
};

struct Atom {
  int symbol = 0;
  std::vector<Term> arguments;
};

struct GroundAtom {
  int symbol = 0;
  Tuple arguments;
  bool operator==(const GroundAtom&) const = default;
};

struct Expression {
  enum Kind { Add, Subtract, Multiply, Divide, Number, Fluent, Duration, TotalTime, Violations };
  static constexpr std::array<std::string_view, 4> kOperators = {"+", "-", "*", "/"};

  Kind kind = Number;
  double number = 0;
  Atom fluent;
  std::string preference;
  std::vector<Expression> operands;
};

enum class Comparison { Less, AtMost, Equal, AtLeast, Greater };
constexpr std::array<std::string_view, 5> kComparisonNames = {"<", "<=", "=", ">=", ">"};

// The parts of a durative action. An instantaneous action has only a start.
enum class Phase { Start, During, End };
constexpr std::array<std::string_view, 3> kPhaseNames = {"at start", "over all", "at end"};

// The default value, an empty conjunction, is true. (imply a b) is stored as (or (not a) b).
struct Condition {
  enum Kind { And, Or, Not, Forall, Exists, Timed, Fact, Same, Compare };

  Kind kind = And;
  std::vector<Condition> parts;
  Variables variables;                        // Forall, Exists
  Phase phase = Phase::Start;                 // Timed: counts as true in the other phases
  Atom atom;                                  // Fact; Same uses the two arguments only
  Comparison comparison = Comparison::Equal;  // Compare
  std::vector<Expression> sides;              // Compare

  // Filled in by summarize().
  Variables freeVariables;
  bool readsFluents = false;
  bool hasInvariant = false;
};

// Computes the summary members of a condition from those of its parts.
Condition summarize(Condition condition);

// One soft condition for each binding of `variables`.
struct Preference {
  std::string name;
  Variables variables;
  Condition condition;
};

struct Change {
  enum Kind { Assign, Increase, Decrease, ScaleUp, ScaleDown, Add, Delete };
  static constexpr std::array<std::string_view, 5> kNumericNames = {"assign", "increase", "decrease", "scale-up",
                                                                    "scale-down"};
  Kind kind = Add;
  Phase phase = Phase::Start;
  Atom target;
  Expression value;
};

// The changes take place for each binding of `variables` that satisfies `condition`.
struct Effect {
  Variables variables;
  Condition condition;
  std::vector<Change> changes;
};

struct DurationBound {
  Phase phase = Phase::Start;
  Comparison comparison = Comparison::Equal;
  Expression value;
};

struct Action {
  bool durative = false;
  Variables parameters;
  Variables locals;  // :vars, which the precondition determines
  std::vector<DurationBound> duration;
  Condition condition;
  std::vector<Preference> preferences;
  std::vector<Effect> effects;
};

struct Rule {
  Atom head;
  Variables parameters;
  Condition body;
};

// Derived predicates that depend on one another, with their rules.
struct Stratum {
  std::vector<int> predicates;
  std::vector<Rule> rules;
  bool recursive = false;
};

// A modal operator, required for each binding of `variables`.
struct Modality {
  enum Kind {
    AtEnd,
    Always,
    Sometime,
    Within,
    AtMostOnce,
    SometimeAfter,
    SometimeBefore,
    AlwaysWithin,
    HoldDuring,
    HoldAfter
  };
  static constexpr std::array<std::string_view, 10> kNames = {
      "at end",         "always",          "sometime",      "within",      "at-most-once",
      "sometime-after", "sometime-before", "always-within", "hold-during", "hold-after"};

  Kind kind = Always;
  Variables variables;
  std::vector<double> times;
  std::vector<Condition> conditions;
};

// One soft trajectory constraint for each binding of `variables`, with which the variables of every part begin.
struct TrajectoryPreference {
  std::string name;
  Variables variables;
  std::vector<Modality> parts;
};

struct TimedChange {
  double time = 0;
  Change change;
};

struct Task {
  std::vector<std::string> objects;
  std::unordered_map<std::string, int> objectIds;
  std::vector<Type> types;
  std::vector<Variable> variables;
  std::vector<Symbol> symbols;
  std::unordered_map<std::string, Action> actions;
  std::vector<Stratum> strata;

  std::vector<Change> initialState;
  std::vector<TimedChange> timedLiterals;
  Condition goal;
  std::vector<Preference> goalPreferences;
  std::vector<Modality> constraints;
  std::vector<TrajectoryPreference> trajectoryPreferences;
  std::optional<Expression> metric;

  const Type& typeOf(int variable) const { return types[variables[variable].type]; }
};

// Groups the rules into Task::strata. Throws InputError if a predicate depends on its own negation.
void stratify(Task& task, std::vector<Rule> rules);
