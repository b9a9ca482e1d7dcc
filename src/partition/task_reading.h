// How strategies and domain models read the ground task, and how they hide facts from a sub-search.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "constraints/constraint_table.h"
#include "pddl/fact.h"
#include "support/containers.h"
#include "support/name_pattern.h"

namespace korvex {

// The number that a name ends in, as in TRUCK12.
std::optional<int> trailing_number(std::string_view name);

// Objects counted from 0, in the order of the numbers that their names end in.
class Numbering {
 public:
  Numbering() = default;
  explicit Numbering(std::vector<int> objects);
  explicit Numbering(NamePattern type);  // all objects of the first such type

  int size() const { return size_of(objects_); }
  int object(int index) const { return objects_[index]; }

  // -1 for any other object, and for the -1 that stands for a missing argument.
  int index(int object) const { return object >= 0 && object < size_of(index_) ? index_[object] : -1; }

 private:
  std::vector<int> objects_;
  std::vector<int> index_;
};

// The first such predicate or function, or -1.
int find_predicate(NamePattern name);
int find_function(NamePattern name);

// The initial facts of the first such predicate.
std::span<const Fact> initial_facts(NamePattern predicate);

bool is_fact_of(NamePattern predicate, int fact);

// The first fact that the achiever at this place needs, if there is such an achiever and fact.
std::optional<int> first_precondition(const dis_ConConn& constraint, int achiever = 0);

// Facts that are kept out of the start state for a while, so that a sub-search cannot use them.
// Whatever it finds without them is valid with them too: negations are facts of their own.
class WithdrawnFacts {
 public:
  using Test = std::function<bool(int fact)>;

  // Both keep the order of the facts.
  void withdraw(const Test& test);
  void put_back(const Test& test);

  const std::vector<int>& facts() const { return facts_; }

 private:
  std::vector<int> facts_;
};

}  // namespace korvex
