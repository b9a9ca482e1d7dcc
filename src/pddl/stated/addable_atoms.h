// Which atoms of the stated task some step or timed literal can make true, judged by each way of
// adding one on its own: the atom's objects bind some variables of the action, which must fit their
// types, and the static atoms that the start condition of the action and of the effect states over
// them must hold initially. A condition on an atom that is false at the start and can never be
// added is folded away, so that a rule over what actions make is not grounded over every tuple of
// objects.
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "pddl/stated/stated_task.h"

namespace korvex::stated {

class AddableAtoms {
 public:
  struct Adder {
    const Action* action = nullptr;  // none for a timed literal
    const Effect* effect = nullptr;
    const Pattern* target = nullptr;
  };

  AddableAtoms();

  bool can_add(int symbol, std::span<const int> objects) const;
  const std::vector<Adder>& adders(int symbol) const { return by_symbol_[symbol]; }

 private:
  bool can_add(const Adder& adder, std::span<const int> objects) const;
  bool holds_initially(const Formula& condition) const;

  std::vector<std::vector<Adder>> by_symbol_;
  mutable std::vector<std::pair<int, int>> bound_;  // variable and object, of the adder being tried
  mutable std::vector<int> scratch_;
};

}  // namespace korvex::stated
