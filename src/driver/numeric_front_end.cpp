/*
 * Builds the grounded numeric task from the two PDDL files and leaves it in global tables.
 * dis_DORSK_main() parses, prepares the parse trees and grounds them, then saves the start state
 * and the goals for the searches to come. The steps depend on their order: the class is confirmed
 * before later steps branch on it, and memory is released once its last reader is done.
 */
#include "driver/numeric_front_end.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "constraints/constraint_compiler.h"
#include "constraints/constraint_table.h"
#include "driver/class_confirmation.h"
#include "numfront/connectivity.h"
#include "numfront/integer_coding.h"
#include "numfront/linear/linear_normal_form.h"
#include "numfront/power_restoration.h"
#include "numsearch/analysis/invariants.h"
#include "numsearch/analysis/transition_graphs.h"
#include "numsearch/derived_facts.h"
#include "pddl/adl_form.h"
#include "pddl/grounding/initial_state.h"
#include "pddl/parser/parser.h"
#include "pddl/stated/single_precision.h"
#include "pddl/stated/stated_task.h"
#include "support/brel.h"
#include "support/cpu_clock.h"
#include "support/fatal.h"
#include "support/heap.h"
#include "support/options.h"

namespace korvex {
namespace {

void parse_files(const std::string& domain_path, const std::string& problem_path) {
  // Starts from empty tables, so nothing parsed earlier mixes with these two files.
  gparsed = {};
  load_ops_file(domain_path, Dialect::Numeric);
  if (dis_gcmd_line.display_info > 0) std::printf("\nParsing problem file");
  load_fct_file(problem_path, Dialect::Numeric);
  if (dis_gcmd_line.display_info > 0) std::printf("\n");
  keep_stated_task();
  blame_missing_plan_on_rounded_number();
  confirm_domain_class(ClassEvidence::Task);
}

// Relies on parse_files() having confirmed the class, since the rewriting applies to one class
// alone. It comes before the constant list is built, so the list is drawn from the rewritten task.
void prepare_parse_trees() {
  dis_add_constraints();
  if (Brel.domain_class == DomainClass::PowerRestoration) rewrite_power_restoration();
  build_orig_constant_list(Dialect::Numeric);
  if (!make_adl_domain(Dialect::Numeric)) {
    fail("\nqet: this is not an ADL problem!\n    can't be handled by this version.\n\n");
  }
}

void ground_task() {
  dis_encode_domain_in_integers();
  if (is_negative(Brel.domain_class)) calc_invariants();
  do_inertia_preprocessing_step_1();
  normalize_all_wffs();
  release(gparsed.gloaded_ops, gparsed.gorig_initial_facts);  // no quantifier points into them any more
  translate_negative_preconds();
  split_domain();
  build_easy_action_templates();
  if (!ghard_operators.empty()) build_hard_action_templates();
  perform_reachability_analysis();
  dis_collect_relevant_facts_and_fluents();
  // A task that cannot be brought into linear form ends the run here, before the connectivity
  // graph is built from it.
  if (!dis_transform_to_LNF()) fail("\n\nThis is not a linear task!\n\n");
  dis_build_connectivity_graph();
  if (is_negative(Brel.domain_class)) build_transitive_graph();
}

// Every sub-search is a fork, which pays for each resident page. In a fully grounded domain the
// operators' formulas are most of them; later stages read only names and parameters.
void release_operator_bodies() {
  for (Operator& op : goperators) release(op.preconds, op.effects);
  release_free_pages();
}

// A problem that another program prepared may say on its first line how long that took, as in
// "; Time 1.5 seconds".
float preparation_seconds(const std::string& problem_path) {
  constexpr int kLineSize = 127;
  constexpr int kCommentMarkLength = 2;
  char line[kLineSize] = {};
  if (const std::string* const text = input_text(problem_path)) {
    // At most 126 characters are copied into the zeroed buffer, so a terminator remains. A text
    // without a line break makes find() return npos, which the minimum cuts to 126 as well.
    text->copy(line, std::min(text->find('\n'), std::size_t{kLineSize - 1}));
  }
  float seconds = 0;
  const bool is_stated =
      std::strstr(line, "seconds") && std::sscanf(line + kCommentMarkLength, "%*5s %f", &seconds) == 1;
  return is_stated ? seconds : 0;
}

}  // namespace

void dis_DORSK_main(const std::string& domain_path, const std::string& problem_path) {
  parse_files(domain_path, problem_path);
  prepare_parse_trees();
  ground_task();

  // Time stated by the preparing program is added to our own, so 0.5 seconds here and 1.5 stated
  // there count as 2.
  gparsing_time = cpu_seconds_since_start() + preparation_seconds(problem_path);
  // A fork copies whatever is still in the output buffer, so what has been printed up to here is
  // written out first.
  std::fflush(stdout);

  dis_setup_grounded_constraints();
  // Saved after the constraints are set up, so the copies include what that step changed. The
  // whole goal is read from here again when a strategy falls back on solving it at once.
  saved_dis_gflogic_goal = dis_gflogic_goal;
  saved_dis_gfnumeric_goal = dis_gfnumeric_goal;
  saved_start_state = dis_ginitial_state;
  if (Brel.derived_predicates) {
    always_true_DPop();
    dis_set_DPft_flag();
  }
  release_operator_bodies();
  std::printf("\n\n");
}

}  // namespace korvex
