// Loads a task of the first road into the test's own process, as far as the search would find it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/classification.h"
#include "driver/roads.h"
#include "harness/run_korvex.h"
#include "pddl/ground_task.h"
#include "pddl/names.h"
#include "support/brel.h"
#include "support/containers.h"

namespace korvex::testing {

inline DomainClass classify(const Task& task) {
  const Workspace workspace(task);
  classify_domain(workspace.path("domain.pddl"), workspace.path("problem.pddl"));
  return Brel.domain_class;
}

// As for `-local`, which takes any task with the signature of taxiing.
inline void load_first_road(const Task& task) {
  Brel.search_mode = SearchMode::Local;
  ASSERT_TRUE(takes_first_road(classify(task)));
  prepare_first_road();
}

// The operator "NAME ARG", or -1.
inline int op_named(std::string_view name) {
  int op = size_of(gop_conn) - 1;
  while (op >= 0 && op_name(op) != name) --op;
  return op;
}

// The fact "NAME(ARG)", or -1.
inline int fact_named(std::string_view name) {
  int fact = size_of(grelevant_facts) - 1;
  while (fact >= 0 && fact_string(grelevant_facts[fact]) != name) --fact;
  return fact;
}

// The names of a list's facts, with "#" for each numeric entry.
inline Words fact_names(const std::vector<int>& entries) {
  Words names;
  for (const int entry : entries) names.push_back(entry < 0 ? "#" : fact_string(grelevant_facts[entry]));
  return names;
}

}  // namespace korvex::testing
