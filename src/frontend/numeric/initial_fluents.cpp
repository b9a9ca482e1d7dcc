/*
 * Numbers the ground fluents that have an initial value and creates their composite variables in
 * step, so one number serves both lists. This holds only if `gcomp_var` is empty at the start.
 */
#include "frontend/numeric/initial_fluents.h"

#include "frontend/numeric/composite_vars.h"
#include "pddl/grounding/atom_table.h"
#include "pddl/grounding/initial_state.h"

namespace korvex {
namespace {

AtomTable fluent_numbers;

// Of two values for one fluent the first holds.
void register_fluent(const Fluent& fluent, float value) {
  // A new fluent gets the next free number, which equals the list's size; a lower number means it
  // is already known.
  if (fluent_numbers.insert(fluent) < size_of(gfullnum_initial)) return;
  gfullnum_initial.push_back(fluent);
  add_initial_fluent(value);
}

}  // namespace

void register_initial_fluents() {
  // The order fixes the numbers: total time comes second and so becomes `kTotalTimeVar`, 1.
  for (const int function : {kDummyVarFunction, kFirstRoadTotalTimeFunction, kInternalTotalCostFunction}) {
    register_fluent({.function = function}, 0);
  }
  for (const FluentValue& initial : gfull_fluents_initial) register_fluent(initial.fluent, initial.value);
}

int find_initial_fluent(const Fluent& fluent) { return fluent_numbers.find(fluent); }

}  // namespace korvex
