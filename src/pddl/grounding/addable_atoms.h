// Which ground atoms the operators can ever add, judged by each adding effect on its own: the atom's
// objects bind some of the variables, which must fit their types, and the static atoms of the
// precondition and of the effect's condition that they decide must hold initially. Reachability
// knows more, but later; the stages before it ask here, so that they do not ground conditions on
// atoms that can never hold. Negated twins and `goperators` have to be in their final form.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "pddl/grounding/atom_table.h"
#include "pddl/grounding/lifted_task.h"

namespace korvex {

class AddableAtoms {
 public:
  AddableAtoms();

  // Only for a ground atom of a declared predicate.
  bool can_add(const Fact& atom) const;

  // The atoms of a predicate that can ever hold, the initial ones among them, each once and in no
  // particular order. Nothing where listing them could cost more than running through every tuple
  // of objects, or cannot be done without it: when a rule adds the predicate, or an effect with
  // variables of its own.
  const std::vector<Fact>* possible_atoms(int predicate) const;

  // The objects of `type`, in its order, that variable `var` can take in `pattern` so that the
  // atom may hold; its other variables may take any object. Nothing when its atoms are not listed.
  std::optional<std::vector<int>> objects_for(const Fact& pattern, int var, int type) const;

 private:
  struct Adder {
    const Operator* op;
    const Effect* effect;
    const Fact* add;
  };

  // The possible atoms of a predicate, grouped by their objects at some of the places.
  struct Projection {
    AtomTable keys;
    std::vector<std::vector<int>> atoms;  // by number in `keys`
  };

  bool can_add(const Adder& adder, const Fact& atom) const;
  std::optional<std::vector<Fact>> list_possible_atoms(int predicate) const;
  const Projection& projection_for(const Fact& pattern) const;

  std::vector<std::vector<Adder>> by_predicate_;
  mutable std::vector<std::optional<std::optional<std::vector<Fact>>>> possible_;  // made when first asked for
  mutable std::unordered_map<std::uint64_t, Projection> projections_;
};

}  // namespace korvex
