// What `-info` shows of the coded task after each grounding stage. Only the first road's display
// level can be set, so the dumps are in its dialect.
#pragma once

#include <span>

#include "pddl/grounding/templates.h"

namespace korvex {

// The display levels; each shows its own dump only.
enum class Dump {
  NameTables = 103,
  CodedTask,
  Inertia,
  SplitInitialState,
  NormalizedFormulas,
  TranslatedNegations,
  SplitOperators,
  CleanEasyOperators,
  EncodedUnaries,
  MultipliedEffects,
  InertiaFreeOperators,
  EasyTemplates,
  CleanHardOperators,
  MixedOperators,
  PseudoActions,
};

bool wants_dump(Dump dump);

// Prints the dump if it is wanted. The coded task and the mixed operators, which read more than the
// shared tables, are printed by their stages.
void show(Dump dump);

void print_Fact(const Fact& fact);
void print_Wff(const WffNode& wff, int indent);
void print_Operator(const Operator& op);
void print_NormOperator(const NormOperator& op);
void print_MixedOperator(const MixedOperator& mixed, std::span<const Effect> effects);
void print_PseudoAction(const PseudoAction& action);

}  // namespace korvex
