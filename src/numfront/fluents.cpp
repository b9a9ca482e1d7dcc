#include "numfront/fluents.h"

#include <algorithm>
#include <cstdio>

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

int dis_fl_predlen(int fluent) { return size_of(dis_grelevant_fluents_name[fluent]); }

int find_duration_fluent() { return index_of(dis_grelevant_fluents_name, kDurationFunction); }

void dis_print_fl_name(int fluent) {
  if (fluent < 0) {
    std::printf(fluent == kTotalTimeFluent ? "[TOTAL-TIME]" : "[UNDEF]");
    return;
  }
  const std::vector<LinearTerm>& definition = dis_grelevant_fluents_lnf[fluent];
  if (definition.empty()) {
    std::printf("[RF%d](%s)", fluent, dis_grelevant_fluents_name[fluent].c_str());
    return;
  }
  std::printf("[artRF%d]", fluent);
  for (const LinearTerm& term : definition) {
    std::printf("%s%.2f*", &term == &definition.front() ? "" : " + ", term.c);
    dis_print_fl_name(term.fl);
  }
}

}  // namespace korvex
