/*
 * Prints the first road's progress, times and results from global timers and counters that the
 * stages have filled in. Nothing is measured here except in one branch of report_preprocessing(),
 * so the callers must close a phase before they report it. The mutex and preprocessing reports
 * depend on the trace level, while the reports on a plan and on the planner print whenever they
 * are called.
 */
#include "driver/first_road_reports.h"

#include <cstdio>

#include "frontend/connectivity.h"
#include "frontend/final_task.h"
#include "frontend/numeric/composite_vars.h"
#include "frontend/numeric/initial_fluents.h"
#include "localsearch/mutex/mutex.h"
#include "plainsearch/forward_search.h"
#include "plainsearch/relaxed_plan.h"
#include "support/brel.h"
#include "support/containers.h"
#include "support/cpu_clock.h"

namespace korvex {
namespace {

// Serves two moments: report_preprocessing() asks before the search has run, output_planner_info()
// after it. Times for numbers and mutual exclusions are not in the sum, and callers that want them
// add them.
float instantiation_and_search_time() { return greach_time + gtempl_time + grelev_time + gconn_time + gsearch_time; }

}  // namespace

void report_mutex_start(const char* subject) {
  if (traces_at(1)) std::printf("\n\n--- COMPUTE MUTEX BETWEEN %s ---\n", subject);
}

// The caller chooses the line end, since it may print more before the next heading.
void report_mutex_time(const char* subject, float seconds, const char* line_end) {
  if (traces_at(1)) std::printf("\n   --> Compute mutex between %s TOTAL TIME: %12.2f%s", subject, seconds, line_end);
}

void report_preprocessing() {
  if (traces_at(1)) {
    std::printf("\n\nTime spent for preprocessing:");
    std::printf("\n Instantiating:     %7.2f seconds", instantiation_and_search_time());
    std::printf("\n Mutex relations:   %7.2f seconds", gmutex_total_time);
    std::printf("\n Numeric relations: %7.2f seconds", gnum_time);
  } else if (Brel.verbose) {
    // Nothing is printed on this path, but the total time is still brought up to date for later
    // reports.
    gtotal_time = cpu_seconds_since_start();
  }
}

// The quality is a weighted sum of cost and duration. A cost of 12 with weight 1 and a duration of
// 30 with weight 0.5 give 12 + 15 = 27. The two times are read as they stand, so they must have
// been set before the call.
void report_best_first_plan(const std::string& file_name) {
  std::printf("\nTotal time:      %.2f\nSearch time:     %.2f", gtotal_time, gsearch_time);
  std::printf("\nActions:         %d\nExecution cost:  %.2f", Brel.num_actions, Brel.total_cost);
  std::printf("\nDuration:        %.3f\nPlan quality:    %.3f", Brel.total_time,
              Brel.total_cost * Brel.weight_cost + Brel.total_time * Brel.weight_time);
  std::printf("\n     Plan file:       %s", file_name.c_str());
}

void output_planner_info() {
  std::printf("\n\ntime spent: %7.2f seconds instantiating %d easy, %d hard action templates", gtempl_time,
              gnum_easy_templates, gnum_hard_mixed_operators);
  std::printf("\n            %7.2f seconds reachability analysis, yielding %d facts and %d actions", greach_time,
              gnum_pp_facts, size_of(gop_conn));
  std::printf("\n            %7.2f seconds creating final representation with %d relevant facts", grelev_time,
              size_of(grelevant_facts));
  std::printf("\n            %7.2f seconds building connectivity graph", gconn_time);
  std::printf("\n            %7.2f seconds creating %d primary vars and %d numeric relations", gnum_time,
              size_of(gfullnum_initial), size_of(gcomp_var));
  std::printf("\n            %7.2f seconds creating %d mutex relations, in %d levels", gmutex_total_time, gnum_mutex,
              gmutex_level);
  // The next three times are parts of the mutex total printed above, and the wider field sets them
  // off as such. They are not added again in the last line, which takes gmutex_total_time once.
  std::printf("\n            %12.2f seconds for mutex between facts", gmutex_ft_time);
  std::printf("\n            %12.2f seconds for other logical mutex", gmutex_ops_time);
  std::printf("\n            %12.2f seconds for mutex from numeric effects", gmutex_num_time);
  std::printf("\n            %7.2f seconds searching, evaluating %d states, to a max depth of %d", gsearch_time,
              gevaluated_states, gmax_search_depth);
  std::printf("\n            %7.2f seconds total time\n\n",
              instantiation_and_search_time() + gnum_time + gmutex_total_time);
}

// The states are printed at trace level 2, the total time without condition. The caller passes its
// own copies, because the searches overwrite the global states.
void report_end(const State& start, const State& goal) {
  if (traces_at(2)) {
    print_fact_lines("\n\nInitial state is:\n", start.F);
    print_fact_lines("\n\n\nGoal state is:\n", goal.F);
    std::puts("");
  }
  std::printf("\n\n\nTotal time:      %.3f\n", gtotal_time);
}

}  // namespace korvex
