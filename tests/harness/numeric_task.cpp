/*
 * Runs the numeric front end on a small task, and translates between names and the indices of its
 * global tables. The lookups read what ground_numeric has filled in, so it must be called first.
 */
#include "harness/numeric_task.h"

#include "driver/numeric_front_end.h"
#include "pddl/names.h"
#include "support/brel.h"
#include "support/containers.h"

namespace korvex::testing {

Task task_of(const std::string& domain_sections, const std::string& problem_sections) {
  return {"(define (domain d) " + domain_sections + ")", "(define (problem p) (:domain d) " + problem_sections + ")"};
}

void ground_numeric(const Task& task) {
  // Deletes its folder when it goes out of scope, so the front end has to finish reading both
  // files within this function.
  const Workspace workspace(task);
  Brel.dis_road = true;
  dis_DORSK_main(workspace.path("domain.pddl"), workspace.path("problem.pddl"));
}

int fact_named(std::string_view name) {
  for (int fact = 0; fact < size_of(grelevant_facts); ++fact) {
    if (dis_ft_name_string(fact) == name) return fact;
  }
  return -1;
}

int fluent_named(std::string_view name) { return index_of(dis_grelevant_fluents_name, name); }

int op_named(std::string_view name) { return index_of(all_op_names(), name); }

// For an unknown name op_named gives -1, which at() rejects with an exception instead of reading
// outside the table.
const dis_EfConn& first_effect_of(std::string_view op) { return dis_gef_conn.at(gop_conn.at(op_named(op)).E.at(0)); }

Words fact_names(std::span<const int> facts) {
  Words names;
  for (const int fact : facts) names.push_back(dis_ft_name_string(fact));
  return names;
}

Words all_op_names() {
  Words names;
  for (int op = 0; op < size_of(gop_conn); ++op) names.push_back(op_name(op));
  return names;
}

}  // namespace korvex::testing
