/*
 * Keeps the fluent tables in step by appending a row to each of them at once, and finds ground
 * fluents again through a private atom table. A fluent without a function gets its rows but cannot
 * be looked up.
 */
#include "numfront/fluents.h"

#include <algorithm>

#include "pddl/grounding/atom_table.h"
#include "pddl/parse_tree.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

// The task's own fluents come first, so their numbers here are their relevant numbers.
AtomTable own_fluents;

}  // namespace

int add_relevant_fluent(const Fluent& fluent, std::string name) {
  const int number = size_of(dis_grelevant_fluents);
  if (number == dis_MAX_RELEVANT_FLUENTS) {
    fail("\ntoo many relevant fluents! increase dis_MAX_RELEVANT_FLUENTS (currently %d)\n\n", dis_MAX_RELEVANT_FLUENTS);
  }
  // The atom table counts only fluents with a function, so its numbers match `number` only while
  // none without one came earlier. Callers look a fluent up first, as a repeat would get new rows.
  if (fluent.function != kNoFunction) own_fluents.insert(fluent);
  dis_grelevant_fluents.push_back(fluent);
  dis_grelevant_fluents_name.push_back(std::move(name));
  dis_grelevant_fluents_lnf.emplace_back();
  lminus_fluent.push_back(kNoFluent);
  return number;
}

int find_relevant_fluent(const Fluent& fluent) {
  static_assert(AtomTable::kAbsent == kNoFluent);
  return own_fluents.find(fluent);
}

int find_relevant_fluent(int function, std::initializer_list<int> args) {
  Fluent fluent{.function = function};
  std::ranges::copy(args, fluent.args.begin());
  return find_relevant_fluent(fluent);
}

int find_duration_fluent() { return index_of(dis_grelevant_fluents_name, kDurationFunction); }

}  // namespace korvex
