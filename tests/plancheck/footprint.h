// What an event reads and writes, and the rule that simultaneous events must not interfere.
#pragma once

#include <map>
#include <set>

#include "task.h"

struct GroundChange {
  Change::Kind kind = Change::Add;
  GroundAtom target;
  double value = 0;
};

// Whether two changes to the same target give the same result in either order.
bool commute(Change::Kind a, Change::Kind b);

// The atoms and fluents that formulas mention, whether or not their value was decisive. A derived predicate stands
// for everything that its rules mention.
class ReadSet {
 public:
  ReadSet(const Task& task, Phase phase) : task_(task), phase_(phase) {}

  // An unbound variable stands for all objects of its type.
  void add(const Condition& condition, const Binding& binding);
  void add(const Expression& expression, const Binding& binding);

  bool contains(const GroundAtom& atom) const;

 private:
  void add(const Atom& atom, const Binding& binding);

  const Task& task_;
  Phase phase_;
  std::map<int, std::set<std::vector<Term>>> patterns_;  // by symbol
};

struct Footprint {
  ReadSet reads;
  std::vector<GroundChange> changes;
};

// Says how a change by `writer` disturbs `other`, if one does.
std::optional<std::string> interference(const Task& task, const Footprint& writer, const Footprint& other);
