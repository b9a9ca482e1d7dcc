/*
 * Writes the global grounding tables to standard output as plain text and changes none of them. A
 * stage calls show with its own dump; wants_dump compares that with the display level, and the
 * switch then passes control to one printer. The printers share small helpers for facts,
 * declarations, operators and the goal. They read whatever the tables hold at that moment, so the
 * place of the call within a stage decides what is shown.
 */
#include "pddl/grounding/dumps.h"

#include <cstdio>

#include "pddl/grounding/dialect.h"
#include "pddl/grounding/initial_state.h"
#include "pddl/grounding/record_printers.h"
#include "support/options.h"

namespace korvex {
namespace {

// Objects appear by number, not by name, and each is followed by a space.
void print_members(const TypeEntry& type) {
  for (const int object : type.consts) std::printf("%d ", object);
}

// Serves predicates and functions alike, as it needs only a name and args_type. The argument types
// are indices into gtypes, which must be filled before this runs.
template <class Entry>
void print_declarations(const char* kind, const std::vector<Entry>& entries) {
  std::printf("\n\n%s table:", kind);
  for (int i = 0; i < size_of(entries); ++i) {
    std::printf("\n%3d --> %s: ", i, entries[i].name.c_str());
    for (const int type : entries[i].args_type) std::printf("%s ", gtypes[type].name.c_str());
  }
}

void print_facts(const std::vector<Fact>& facts) {
  for (const Fact& fact : facts) {
    std::printf("\n");
    print_Fact(fact);
  }
}

// ginitial_predicate is indexed by predicate number, so it needs an entry for each predicate by
// the time this runs.
void print_initial_facts_by_predicate() {
  for (int i = 0; i < size_of(gpredicates); ++i) {
    std::printf("\n\n%s:%s", gpredicates[i].name.c_str(), gpredicates[i].is_static() ? " ---  STATIC" : "");
    print_facts(ginitial_predicate[i]);
  }
}

void print_operators(const char* title) {
  std::printf("%s", title);
  std::ranges::for_each(goperators, print_Operator);
}

// Easy operators hold their own copies of conditions and effects, so this shows what the easy
// stages have made of them, while goperators keeps the earlier form.
void print_easy_operators(const char* title) {
  std::printf("%s", title);
  std::ranges::for_each(geasy_operators, print_NormOperator);
}

// The list holds pointers into goperators, so a change made to an operator there shows up here
// too.
void print_hard_operators(const char* title) {
  std::printf("%s", title);
  for (const Operator* op : ghard_operators) print_Operator(*op);
}

void print_goal(const char* title) {
  std::printf("%s", title);
  print_Wff(ggoal, 0);
}

void dump_name_tables() {
  std::printf("\nconstant table:");
  for (int i = 0; i < size_of(gconstants); ++i) std::printf("\n%d --> %s", i, gconstants[i].c_str());
  std::printf("\n\ntypes table:");
  for (int i = 0; i < size_of(gtypes); ++i) {
    std::printf("\n%d --> %s: ", i, gtypes[i].name.c_str());
    print_members(gtypes[i]);
  }
  print_declarations("predicates", gpredicates);
  print_declarations("functions", gfunctions);
  std::printf("\n\n");
}

void dump_coded_task() {
  // Numbers start at 0, so the range up to and including the total time function has one entry
  // more than that function's number.
  constexpr int kBuiltInVariables = kFirstRoadTotalTimeFunction + 1;
  std::printf("\n\nfirst step initial state is:");
  print_facts(gfull_initial);
  // Writes no values, just one line break for each built-in variable and each initial fluent: 3
  // fluents give kBuiltInVariables + 3 breaks.
  std::printf("\n\nnumeric variables:%s", std::string(kBuiltInVariables + gfull_fluents_initial.size(), '\n').c_str());
  print_operators("\n\nfirst step operators are:");
  print_goal("\n\nfirst step goal is:\n");
}

void dump_inertia() {
  std::printf("\n\npredicates inertia info:");
  for (int i = 0; i < size_of(gpredicates); ++i) {
    const PredicateEntry& predicate = gpredicates[i];
    std::printf("\n%3d --> %s:  is %s, %s", i, predicate.name.c_str(), predicate.is_added ? "ADDED" : "NOT ADDED",
                predicate.is_deleted ? "DELETED" : "NOT DELETED");
  }
  std::printf("\n\n");
}

void dump_split_initial_state() {
  std::printf("\n\nsplitted initial state is:\nindividual predicates:");
  print_initial_facts_by_predicate();
  std::printf("\n\nnon static part:");
  print_facts(ginitial);
  std::printf("\n\nextended types table:");
  for (int i = 0; i < size_of(gtypes); ++i) {
    // The label comes from type_string, not from the entry's name, which can be empty, as it is
    // for a type made by intersection.
    std::printf("\n%d --> %s ", i, type_string(i).c_str());
    print_members(gtypes[i]);
  }
}

void dump_translated_negations() {
  print_operators("\n\ndomain with translated negative conds:\n\noperators are:");
  std::printf("\n\n\ninitial state is:\n");
  print_facts(ginitial);
  std::printf("\n\n\n\nindividual predicates:\n");
  print_initial_facts_by_predicate();
  print_goal("\n\n\n\ngoal is:\n");
  std::printf("\n\n");
}

// The templates of one operator stand together, and the last operator's come first.
void dump_easy_templates() {
  std::printf("\n\neasy operator templates are:\n");
  // The operators are walked forwards and the templates backwards. With 2 templates for A and 3
  // for B the list is B B B A A: the first round prints positions 3 and 4 for A, and the second
  // prints 0 to 2 for B. An operator without templates gets its heading alone, since begin stays
  // at end. The match is by address, so op has to be a reference to the element itself.
  auto end = geasy_templates.end();
  for (const NormOperator& op : geasy_operators) {
    std::printf("\n\n-----------operator %s:-----------", op.op->name.c_str());
    auto begin = end;
    while (begin != geasy_templates.begin() && std::prev(begin)->op == &op) --begin;
    for (const EasyTemplate& instance : std::span(begin, end)) {
      std::printf("\ninst: ");
      // The position in inst_table is the variable's number and the value is an index into
      // gconstants, so a line reads "x0 = a, x1 = b".
      for (int i = 0; i < size_of(instance.inst_table); ++i) {
        std::printf("%sx%d = %s", i > 0 ? ", " : "", i, gconstants[instance.inst_table[i]].c_str());
      }
    }
    end = begin;
  }
}

}  // namespace

// The level must match exactly; a higher one does not include the lower ones. Level 105, for
// example, selects Inertia, as the enumerators count up from 103.
bool wants_dump(Dump dump) { return !in_numeric_dialect() && gcmd_line.display_info == static_cast<int>(dump); }

void show(Dump dump) {
  if (!wants_dump(dump)) return;
  switch (dump) {
    case Dump::NameTables: return dump_name_tables();
    case Dump::CodedTask: return dump_coded_task();
    case Dump::Inertia: return dump_inertia();
    case Dump::SplitInitialState: return dump_split_initial_state();
    case Dump::NormalizedFormulas:
      print_operators("\n\ndomain with normalized PL1 formula:\n\noperators are:");
      return print_goal("\n\n\n\ngoal is:\n");
    case Dump::TranslatedNegations: return dump_translated_negations();
    case Dump::SplitOperators:
      print_easy_operators("\n\nsplitted operators are:\n\nEASY:\n");
      return print_hard_operators("\n\n\nHARD:\n");
    case Dump::CleanEasyOperators: return print_easy_operators("\n\ncleaned up easy operators are:\n");
    case Dump::EncodedUnaries: return print_easy_operators("\n\nunaries encoded easy operators are:\n");
    case Dump::MultipliedEffects: return print_easy_operators("\n\neffects multiplied easy operators are:\n");
    // The easy stage asks for this after the parameters are multiplied, when the static
    // preconditions have been erased from the operators.
    case Dump::InertiaFreeOperators:
      print_easy_operators("\n\ninertia free easy operators are:");
      std::printf("\n\n");
      return;
    case Dump::EasyTemplates: return dump_easy_templates();
    case Dump::CleanHardOperators: return print_hard_operators("\n\ncleaned up hard domain representation is:\n");
    case Dump::PseudoActions:
      std::printf("\n\npseudo hard domain representation is:\n");
      std::ranges::for_each(ghard_templates, print_PseudoAction);
      return;
    case Dump::MixedOperators:
    case Dump::RulesAndTimedLiterals:
    case Dump::ParsedOperators: return;
  }
}

}  // namespace korvex
