// What `-info` shows of the coded task after each grounding stage. Only the first road's display
// level can be set, so the dumps are in its dialect.
#pragma once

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
  RulesAndTimedLiterals = 666,
  ParsedOperators,
};

bool wants_dump(Dump dump);

// Prints the dump if it is wanted. The mixed operators and the last two dumps need more than the shared
// tables, and are printed by their stages.
void show(Dump dump);

}  // namespace korvex
