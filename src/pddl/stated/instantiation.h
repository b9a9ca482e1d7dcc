// The ground view of the stated task: its goal, constraints, timed literals and metric, and any step
// that is asked for. It only grows, so one instantiation serves all the checks of a run.
#pragma once

#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "pddl/stated/ground_formulas.h"

namespace korvex::stated {

struct GroundChange {
  ChangeKind kind = ChangeKind::Add;
  Phase phase = kStart;
  int cell = 0;
  Term value = 0;  // of a numeric change

  bool is_numeric() const { return kind != ChangeKind::Add && kind != ChangeKind::Delete; }
};

struct GroundEffect {
  ByPhase<Condition> condition;
  std::vector<GroundChange> changes = {};
};

struct GroundPreference {
  int preference;
  ByPhase<Condition> condition;
};

struct GroundDurationBound {
  Phase phase;
  Comparator comparator;
  Term value;
};

struct GroundStep {
  const Action* action = nullptr;
  std::vector<int> objects;  // of the parameters, then of the locals
  ByPhase<Condition> condition = {};
  std::vector<GroundDurationBound> duration = {};
  std::vector<GroundPreference> preferences = {};
  std::vector<GroundEffect> effects = {};
};

struct GroundModal {
  const Modal* stated;
  Condition first;
  Condition second;
};

// One binding of a constraint; its parts are the modals [begin, end).
struct GroundConstraint {
  int preference;
  int begin;
  int end;
};

struct GroundTimedLiteral {
  double time;
  GroundChange change;
};

class Instantiation {
 public:
  Instantiation();

  // The readings of an action with these objects, which must fit its parameters. There is one for
  // each choice of its locals, in ascending order, but none for a choice that can never apply.
  const std::vector<GroundStep>& readings(int action, std::span<const int> objects);

  // The atoms and fluents that can change and that the step's conditions, preferences and duration
  // mention in one phase, also through the rules of derived predicates. A variable among the
  // arguments stands for every object of its type.
  TupleTable mentions(const GroundStep& step, Phase phase);

  GroundFormulas formulas;
  Condition goal = kTrue;
  std::optional<Term> metric;
  std::vector<GroundTimedLiteral> timed_literals;  // by time
  std::vector<GroundModal> modals;
  std::vector<GroundConstraint> constraints;  // without bindings that no trajectory can break

 private:
  ByPhase<Condition> by_phase(const ByPhase<Formula>& condition);
  GroundChange ground(const Change& change);
  void add_reading(const Action& action, std::vector<GroundStep>& readings);
  void add_effects(const Effect& effect, GroundStep& step);
  void add_constraints(const Constraint& constraint);
  void add_modals(const Modal& modal);

  TupleTable calls_;
  std::deque<std::vector<GroundStep>> readings_;  // by call
};

}  // namespace korvex::stated
