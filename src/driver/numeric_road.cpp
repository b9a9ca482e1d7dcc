/*
 * Plans on the numeric side, from the two files to the written plan. dorskDistributedSearch() runs
 * the front end, sets the budgets and timing hooks, and picks a `Strategy` by the domain's class
 * for solve_and_write() to carry out. The strategies come in a few kinds: the generic model, a
 * domain model, sub-plans kept in sequence, and schedulers with a writer of their own. Classes
 * without a case of their own get the generic model.
 */
#include <cstdio>
#include <string>

#include "driver/numeric_front_end.h"
#include "driver/roads.h"
#include "models/frame.h"
#include "models/models.h"
#include "numfront/connectivity.h"
#include "numsearch/search.h"
#include "numsearch/settings.h"
#include "partition/bridge.h"
#include "partition/call_setup.h"
#include "partition/generic/generic_model.h"
#include "partition/goal_prefixes.h"
#include "partition/observations/observation_strategies.h"
#include "partition/ring_joins.h"
#include "partition/settlements.h"
#include "plans/joined_plan.h"
#include "plans/plan_writers.h"
#include "plans/scheduling/dependencies.h"
#include "plans/scheduling/schedulers.h"
#include "support/brel.h"
#include "support/containers.h"
#include "support/fatal.h"
#include "support/options.h"

namespace korvex {
namespace {

constexpr int kDefaultBudget = 100000;

void set_up_search() {
  // Goes to the error stream, unlike the same line on the first road, so it does not mix with a
  // plan on standard output.
  std::fputs("\n\nStarting Korvex search ...\n", stderr);
  max_hc_iter = kDefaultBudget;
  max_bfs_iter = kDefaultBudget;
  install_timing_hooks();
}

Strategy generically() { return {model0, output_solution}; }

// The model's function pointer is captured by value, so the strategy can be run after this call
// has returned.
Strategy by_model(void (*model)()) {
  return {[model] { run_domain_model(model); }, dis_print_compact_Brel};
}

// The sub-plans stay one after another, each step with the duration of its first effect.
Strategy in_sequence(void (*strategy)(), BridgeOption option = BridgeOption::HillClimbingFirst) {
  const auto solve = [strategy, option] {
    // Set when the strategy runs, so building one has no effect on the global option.
    bridge_option = option;
    strategy();
    // Runs after the strategy, since it goes over the plan that the strategy has left in
    // esp_solution. An empty plan is left as it is.
    for (PlanStep& step : esp_solution) step.duration = first_effect(step.op).duration;
  };
  return {solve, dis_print_indented_qetop_Brel};
}

// The whole goal at once, in this process.
void search_directly() {
  const bool found = (dis_gcmd_line.ehc && dis_do_enforced_hill_climbing()) || dis_do_best_first_search();
  std::printf("\n");
  if (!found) end_without_plan();
  dorsk_record_esp_sol();
}

Strategy observations_in_windows() { return {observe_and_deliver, dis_print_sched_qetsol}; }

// Timed initial literals decide first and lead to a schedule. Without them, and without fuel to
// count, the goals are planned one by one. With fuel the size decides: 51 facts take the
// shortest-subgoal search, 50 are searched directly.
Strategy observations() {
  constexpr int kFewFacts = 50;
  if (!gparsed.gtils.empty()) return observations_in_windows();
  if (!counts_fuel()) return in_sequence(dorsk_subgoal);
  return in_sequence(size_of(dis_gft_conn) > kFewFacts ? dorsk_shortest_subgoal : search_directly);
}

// The path serves only to tell one kind of numeric protocol from the other by its name. It is used
// during the call and not kept in the strategy.
Strategy strategy_of_class(std::string_view problem_path) {
  using enum DomainClass;
  switch (Brel.domain_class) {
    case Settlements: return in_sequence(dorsk_fluent_subgoal);
    case Observations: return observations();
    case ObservationsTimeline: return observations_in_windows();
    case CallSetup: return {set_up_calls, dis_print_sched_Modal7tif_qetsol};
    // Both power restoration classes use best-first search alone for their sub-plans. They differ
    // in the strategy: this one takes the reverse form.
    case PowerRestoration: return in_sequence(dorsk_subgoal_reverse, BridgeOption::BestFirstOnly);
    case PowerRestorationCompiled: return in_sequence(dorsk_subgoal, BridgeOption::BestFirstOnly);
    case NumericProtocols: return in_sequence(names_diners(problem_path) ? join_numeric_diners : search_directly);

    case Carriers: return by_model(model1000);
    case OrderSequencing: return by_model(model1001);
    case Deliveries: return by_model(model1002);
    case Storage: return by_model(model1003);
    case Reactions: return by_model(model1004);
    case ConstrainedPipelines: return by_model(model1006);
    // Durative actions with subclass 0 go to the generic model. Without durations, or with another
    // subclass, model1005 is used.
    case Rovers:
      // With durations, the model only adds something where rovers have to recharge.
      return Brel.durative_actions && Brel.domain_subclass == 0 ? generically() : by_model(model1005);

    default: return generically();
  }
}

}  // namespace

void dorskDistributedSearch(const std::string& domain_path, const std::string& problem_path) {
  dis_DORSK_main(domain_path, problem_path);
  set_up_search();
  // results_dir_path() works on this copy, as the caller's path is constant. The strategy and the
  // writer both get the result.
  std::string result_path = problem_path;
  results_dir_path(result_path);
  solve_and_write(strategy_of_class(result_path), result_path);
}

}  // namespace korvex
