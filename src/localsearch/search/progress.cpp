/*
 * Prints progress marks and the figures of a solution to standard output, the marks only in
 * verbose mode with no trace level set.
 */
#include "localsearch/search/progress.h"

#include <cstdio>

#include "localsearch/solutions/plan_actions.h"
#include "support/brel.h"
#include "support/cpu_clock.h"

namespace korvex {
namespace {

bool shows_progress() { return Brel.verbose && Brel.info_search == 0; }

}  // namespace

void show_progress(const char* text) {
  if (shows_progress()) std::fputs(text, stdout);
}

void report_solution(float search_time) {
  if (shows_progress() && (Brel.num_solutions >= Brel.max_num_solutions || Brel.noout)) print_actions_in_plan();

  // A metric that is maximised is searched with its sign turned.
  const float cost = Brel.maximize && Brel.total_cost < 0 ? -Brel.total_cost : Brel.total_cost;
  std::printf("\nSolution number: %d\nTotal time:      %.2f\nSearch time:     %.2f", Brel.num_solutions, gtotal_time,
              search_time);
  // The quality is built from the cost with its sign restored: a maximised total of -12 with
  // weights 1 for cost and 0 for time prints 12 for both.
  std::printf("\nActions:         %d\nExecution cost:  %.2f\nDuration:        %.3f\nPlan quality:    %.3f",
              Brel.num_actions, cost, Brel.total_time, cost * Brel.weight_cost + Brel.total_time * Brel.weight_time);
}

}  // namespace korvex
