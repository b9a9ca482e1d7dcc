/*
 * Takes a task from its parsed form to a plan by way of grounding and one of three searches.
 * prepare_first_road() runs the stages in a fixed order, since they hand their results on through
 * global tables: parse trees, templates, connectivity graph, numbers, mutual exclusions and action
 * graph. Tasks that are not planned in the action graph leave after the graph and the numbers, and
 * go to the partitioned search. take_first_road() then picks the search, and reports the end for
 * the two searches that run on the action graph.
 */
#include <cstdio>

#include "driver/first_road_reports.h"
#include "driver/first_road_strategies.h"
#include "driver/roads.h"
#include "frontend/connectivity.h"
#include "frontend/effect_views.h"
#include "frontend/final_task.h"
#include "frontend/integer_coding.h"
#include "frontend/numeric/composite_vars.h"
#include "frontend/numeric/initial_fluents.h"
#include "frontend/numeric/numeric_setup.h"
#include "frontend/reduction.h"
#include "frontend/road_limits.h"
#include "frontend/state.h"
#include "localsearch/estimates/reachability.h"
#include "localsearch/graph/action_graph.h"
#include "localsearch/mutex/mutex.h"
#include "localsearch/numeric/numeric_actions.h"
#include "localsearch/search/local_search.h"
#include "localsearch/solutions/graph_writer.h"
#include "localsearch/solutions/plan_actions.h"
#include "localsearch/trace/task_dumps.h"
#include "partition/goal_by_goal/goal_by_goal_search.h"
#include "partition/intermediate/goal_agenda.h"
#include "pddl/adl_form.h"
#include "pddl/grounding/initial_state.h"
#include "pddl/grounding/templates.h"
#include "pddl/stated/single_precision.h"
#include "pddl/stated/stated_task.h"
#include "plainsearch/forward_search.h"
#include "plans/best_first_plan.h"
#include "support/brel.h"
#include "support/cpu_clock.h"
#include "support/fatal.h"
#include "support/options.h"

namespace korvex {
namespace {

// This road always draws the same random numbers, whatever `-seed` says.
constexpr int kFirstRoadSeed = 2004;

// Closes a timer and checks the limits in one step, so the run can stop between grounding phases.
// The later phases call close_phase() directly and make no such check.
void end_grounding_phase(float& timer) {
  close_phase(timer);
  check_time_and_length(0);
}

// The unreduced operators have to be kept before reduce_pddl2_to_pddl1() runs. They are kept under
// the same condition that later lets prepare_first_road() call set_up_numbers().
void prepare_parse_trees() {
  keep_stated_task();
  blame_missing_plan_on_rounded_number();
  transfer_PlDP_PlOperator();
  add_dummy_effects();
  if (has_numeric_setup()) keep_unreduced_operators();
  reduce_pddl2_to_pddl1();
  build_orig_constant_list(Dialect::First);
  if (!make_adl_domain(Dialect::First)) {
    fail("\n%s: this is  an ADL problem!\n    can't be handled by this version.\n\n", "Korvex");
  }
}

void build_templates() {
  encode_domain_in_integers();
  register_initial_fluents();
  do_inertia_preprocessing_step_1();
  normalize_all_wffs();
  translate_negative_preconds();
  split_domain();
  build_easy_action_templates();
  build_hard_action_templates();
  end_grounding_phase(gtempl_time);
}

void build_graph() {
  // Overwrites the seed from the clock or from "-seed". The partitioned search later passes this
  // number to srandom().
  seed = kFirstRoadSeed;
  find_reachable_actions();
  end_grounding_phase(greach_time);
  collect_relevant_facts();
  end_grounding_phase(grelev_time);
  build_connectivity_graph();
  set_DPop_flag();
}

void set_up_numbers() {
  // Closes the phase that build_graph() left open, so gconn_time is charged before the work on
  // numbers begins.
  end_grounding_phase(gconn_time);
  add_composite_vars();
  make_numgoal_state();
  make_false_all_checks_on_not_init();
  propagate_inertias();
}

void describe_numeric_actions() {
  if (goptimization_exp != -1) set_cost_and_time_coeffs();
  create_descnumeff_of_efconns();
  set_numeric_flag();
  // Has to precede compute_mutexes(), which starts from this state, and the copy of it that
  // take_first_road() makes.
  ginitial_state.V = gcomp_var_value;
  close_phase(gnum_time);
  print_parser_info_for_debug();
}

// Runs three passes, over facts, actions and numeric effects, and closes a timer after each so
// that the report below it prints a finished time. An unsolvable task ends the run here as
// Finished, not as an error, before the two later passes are paid for.
void compute_mutexes() {
  report_mutex_start("FACTS");
  allocate_reachability_information_data();
  calc_mutex(ginitial_state);
  if (!are_goal_reachable_and_non_mutex()) {
    end_run(ExitStatus::Finished,
            "\nThe problem is unsolvable since at the fixpoint level the goals are mutex or not reachable\n\n");
  }
  close_phase(gmutex_ft_time);
  if (traces_at(2)) std::puts("");
  report_mutex_time("facts", gmutex_ft_time, "");

  report_mutex_start("ACTIONS");
  calc_mutex_ops();
  close_phase(gmutex_ops_time);
  report_mutex_time("actions", gmutex_ops_time, "\n");

  report_mutex_start("NUMERIC FACTS");
  calc_mutex_num_efs();
  close_phase(gmutex_num_time);
  report_mutex_time("numeric facts", gmutex_num_time, "\n");

  print_matrs();
  // Summed once the three timers are closed. With 0.5 for facts, 1.0 for actions and 0.25 for
  // numeric effects the total is 1.75, which report_preprocessing() prints shortly afterwards.
  gmutex_total_time = gmutex_ops_time + gmutex_ft_time + gmutex_num_time;
}

void prepare_action_graph() {
  // Pipelines need the mutual exclusions to schedule, but get no goal agenda unless a goal-by-goal
  // search is to follow it.
  if (Brel.domain_class == DomainClass::Pipelines && Brel.esp_search == EspSearch::None) ComputeMutex = false;
  // The path is put in front of the plan file as it is, with no separator added.
  if (!gcmd_line.plan_file_name.empty()) load_pddl2_plan(gcmd_line.path + gcmd_line.plan_file_name);
  if (ComputeMutex) {
    modify_ft_ef_mutex();
    compute_goal_agenda(without_timeline_goals(ggoal_state));
  }
  remove_unappliable_actions();
  create_action_graph();
  report_preprocessing();
}

// Both times are set before the plan is reported, because report_best_first_plan() prints them.
// The CPU limit is tested last, so a plan that was found late is still reported before the run can
// end.
void search_best_first() {
  check_time_and_length(0);
  save_vask_gef_conn();
  strips_gef_conn();
  load_qet_gef_conn();
  const bool found = do_best_first_search();
  std::puts("do_best_first_search");
  close_phase(gsearch_time);
  gtotal_time = cpu_seconds_since_start();
  if (found) {
    report_best_first_plan(store_adapted_temporal_plan_qet(gcmd_line.fct_file_name));
  } else {
    report_no_plan();
  }
  if (traces_at(1)) output_planner_info();
  end_if_out_of_cpu_time("\n Max cpu time exceeded\n\n");
}

// The options choose the search only where there is an action graph.
SearchMode chosen_search_mode() {
  if (!plans_in_action_graph()) return SearchMode::Partitioned;
  return asks_for_best_first_only() ? SearchMode::BestFirst : Brel.search_mode;
}

}  // namespace

void prepare_first_road() {
  prepare_parse_trees();
  build_templates();
  build_graph();
  if (has_numeric_setup()) set_up_numbers();
  if (!plans_in_action_graph()) return;
  describe_numeric_actions();
  compute_mutexes();
  prepare_action_graph();
}

void take_first_road() {
  prepare_first_road();

  // The searches overwrite the global states between subproblems.
  const State start = ginitial_state;
  const State goal = ggoal_state;
  Brel.search_mode = chosen_search_mode();
  switch (Brel.search_mode) {
    case SearchMode::Local:
      partitioned_local_search = espLocalSearch;
      LocalSearch(start, goal);
      break;
    case SearchMode::BestFirst: search_best_first(); break;
    // Returns at once, so report_end() is skipped: DistributeSearch() writes its own plan or ends
    // the run.
    case SearchMode::Partitioned: return DistributeSearch();
  }
  report_end(start, goal);
}

}  // namespace korvex
