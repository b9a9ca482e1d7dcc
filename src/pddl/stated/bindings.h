// Gives the variables of the stated task their objects. A quantifier is not tried with every object
// of its type: the static atoms and the equalities of its body say which ones can matter, and so do
// the atoms that actions make, through the conditions of the actions that make them.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "pddl/stated/addable_atoms.h"
#include "pddl/stated/stated_task.h"

namespace korvex::stated {

class Bindings {
 public:
  void bind(std::span<const int> variables, std::span<const int> objects);
  void unbind(std::span<const int> variables);

  // Binds the variables of a rule's head so that it reads `arguments`. An argument that is a
  // variable itself leaves its place open. False when the objects do not fit.
  bool match(const Pattern& head, std::span<const int> arguments);

  // The object that an argument stands for, or the argument itself while it is unbound.
  int resolved(int argument) const {
    if (!is_variable(argument)) return argument;
    const int object = objects_[decode_variable(argument)];
    return object == kUnbound ? argument : object;
  }

  // Valid until the next call of any member.
  std::span<const int> resolved(const Pattern& pattern);

  const AddableAtoms& addable() const { return addable_; }

  // Calls `visit` under the bindings of `variables`, in ascending order, until it returns false.
  // Bindings under which `guide` cannot have the value `wanted` in any state may be left out.
  bool for_each(std::span<const int> variables, const Formula& guide, bool wanted, const auto& visit) {
    if (variables.empty()) return visit();
    const int variable = variables.front();
    const Candidates narrowed = candidates(guide, wanted, variable);
    bool goes_on = true;
    for (const int object : narrowed ? *narrowed : gstated.range_of(variable)) {
      if (narrowed && !gstated.admits(variable, object)) continue;
      objects_[variable] = object;
      goes_on = for_each(variables.subspan(1), guide, wanted, visit);
      if (!goes_on) break;
    }
    objects_[variable] = kUnbound;
    return goes_on;
  }

 private:
  static constexpr int kUnbound = -1;

  // Objects in ascending order; nothing when any object will do.
  using Candidates = std::optional<std::vector<int>>;

  Candidates candidates(const Formula& formula, bool wanted, int variable);
  Candidates candidates_of_all(const Formula& junction, bool wanted, int variable);
  Candidates candidates_of_any(const Formula& junction, bool wanted, int variable);
  Candidates candidates_of_atom(const Pattern& atom, bool wanted, int variable);
  std::vector<int> candidates_of_initial(int symbol, std::vector<int>& query, int asked);
  Candidates candidates_of_made(const Pattern& atom, int variable);
  Candidates candidates_of_adder(const AddableAtoms::Adder& adder, std::span<const int> arguments, int asked);
  Candidates candidates_of_equality(const Pattern& equality, int variable) const;
  void index_for(int symbol, std::span<const int> query);

  std::vector<int> objects_ = std::vector<int>(gstated.variable_types.size(), kUnbound);
  std::vector<int> scratch_;
  AddableAtoms addable_;
  bool reads_adders_ = false;  // the conditions of adders are not narrowed by what actions make

  // A query is a static atom with a place to be filled, and perhaps places that do not matter. All
  // queries of one shape are answered in one pass over the initial state.
  TupleTable shapes_;
  TupleTable queries_;
  std::vector<std::vector<int>> answers_;
};

}  // namespace korvex::stated
