#include "localsearch/search/local_search.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "localsearch/estimates/move_costs.h"
#include "localsearch/graph/inconsistencies.h"
#include "localsearch/graph/timing.h"
#include "localsearch/search/adaptation.h"
#include "localsearch/search/inconsistency_choice.h"
#include "localsearch/search/progress.h"
#include "localsearch/search/start_plans.h"
#include "localsearch/solutions/graph_writer.h"
#include "localsearch/solutions/plan_actions.h"
#include "support/cpu_clock.h"
#include "support/fatal.h"
#include "support/options.h"

namespace korvex {
namespace {

constexpr int kMaxActions = 149999;
constexpr int kMaxFacts = 9999;

constexpr int kStepsPerDot = 49;
constexpr int kStepsOnceConsistent = 500;
constexpr int kStepsToImproveStoredPlan = 100;
constexpr int kMaxSteps = std::numeric_limits<int>::max() / 2;
constexpr int kStoredStartPeriod = 3;
constexpr int kNotStuck = -1000;
constexpr float kLeastImprovement = 0.001F;

void end_if_out_of_time() { end_if_out_of_cpu_time("\n\nMax cpu time exceeded\n\n"); }

// Whether a consistent plan, as measured, is not good enough to be the next solution.
bool is_no_better() {
  const auto decide = [](bool goes_on, int trace_level, const char* reason) {
    if (traces_at(trace_level)) std::printf("\n\n !!!  %s => %s \n", reason, goes_on ? "OPTIMIZE" : "SAVE");
    return goes_on;
  };
  if (Brel.cost_time_mode == CostTimeMode::AllOne) return decide(false, 4, "Optimize not set");
  if (Brel.num_solutions == 0) return decide(false, 3, "Find FIRST solution");
  const float best = Brel.weight_time * Brel.best_time + Brel.weight_cost * Brel.best_cost;
  const float present = Brel.weight_time * Brel.total_time + Brel.weight_cost * Brel.total_cost;
  if (best - kLeastImprovement > present) return decide(false, 3, "Find BETTER solution");
  return decide(true, 3, "Find WORSE solution");
}

// The graph's makespan is no later than that of the plan file, so a plan that is no better in the
// graph is no better at all.
bool continue_to_optimize() {
  if (Brel.temporal) get_total_time_plan();
  return is_no_better();
}

enum class SearchScope { WholeTask, Subproblem };

class Search {
 public:
  Search(const State& initial, const State& goal, SearchScope scope) : initial_(initial), goal_(goal), scope_(scope) {}

  // Whether it has found a solution. A series that ends without one ends the search, so that the
  // restarts bound the tries that follow the last solution.
  bool run(const std::function<void()>& keep = {}) {
    Brel.num_steps = 0;
    srandom(seed);
    prepare_evaluations();
    if (Brel.max_num_tries < 1 || Brel.max_num_flips < 1) return false;
    bool found = false;
    do {
      if (!run_series()) return found;
      keep_solution();
      found = true;
      if (keep) keep();
      if (Brel.max_num_solutions > 0 && Brel.num_solutions >= Brel.max_num_solutions) return true;
    } while (Brel.cost_time_mode != CostTimeMode::AllOne && Brel.num_solutions > 0);
    return true;
  }

 private:
  bool run_series() {
    step_limit_ = Brel.max_num_flips;
    for (int try_number = 0; try_number < Brel.max_num_tries; ++try_number) {
      const float grown = static_cast<float>(step_limit_) * Brel.flips_growth;
      step_limit_ = static_cast<int>(std::min<double>(grown, kMaxSteps));
      start_try(try_number);
      run_steps();
      if (holds_solution()) return true;
      show_progress(optimizing_ ? " found solution of bad quality." : " search limit exceeded.");
    }
    return false;
  }

  void start_try(int try_number) {
    end_if_out_of_time();
    if (try_number > 0) show_progress(" Restart ");
    if (scope_ == SearchScope::WholeTask) {
      initialize(initial_, goal_, try_number);
    } else {
      start_subproblem(try_number);
    }
    if (traces_at(1)) std::printf("\n\n\n\n-----SEARCH START----- ");
    std::fflush(stdout);
    count_inconsistencies();
    if (optimizing_) set_heuristic_parameters(try_number);
  }

  // A repair that has led to a refused plan would only lead there again from the same start.
  void start_subproblem(int try_number) const {
    const bool from_stored_plan = (Brel.esp_search == EspSearch::FinalRepair && !refused_plan_) ||
                                  (Brel.esp_search == EspSearch::Stochastic && try_number % kStoredStartPeriod == 0);
    (from_stored_plan ? stored_initialize : null_initialize)(initial_, goal_, try_number);
    mark_action_sub_prob(Brel.curr_plan_length);
    Brel.stuck_level = kNotStuck;
    Brel.stuck = false;
  }

  void run_steps() {
    for (num_try = 1; num_try < step_limit_ && has_room_for_action(); ++num_try, ++Brel.num_steps) {
      end_if_out_of_time();
      if (num_try > 1 && num_try % kStepsPerDot == 1) show_progress(".");
      set_param(Brel.num_incons);
      if (traces_at(2)) std::printf("\n\n\n\n\n@@@@@ Search Step: %d", num_try);
      choose_act_fa();
      if (count_inconsistencies() == 0 && consistent_plan_ends_try()) return;
      if (scope_ == SearchScope::Subproblem && Brel.stuck) return;
      update_precond();
      update_decr_me_prec();
    }
  }

  bool consistent_plan_ends_try() {
    step_limit_ = kStepsOnceConsistent;
    check_num_prec();
    if (count_inconsistencies() != 0) return false;
    optimizing_ = continue_to_optimize();
    return !optimizing_ || (num_try > kStepsToImproveStoredPlan && Brel.init_plan_used != StartPlan::Empty);
  }

  // Whether the plan is to be written. The final repair of a joined plan runs as a subproblem.
  bool is_whole_plan() const { return scope_ == SearchScope::WholeTask || Brel.esp_search == EspSearch::FinalRepair; }

  // The graph knows nothing of deadlines, so a plan for the whole task may still fail the plan check.
  bool holds_solution() {
    if (count_inconsistencies() != 0 || optimizing_) return false;
    if (!Brel.temporal) compress_plan();
    if (!is_whole_plan()) return true;
    const std::optional<double> makespan = written_makespan();
    refused_plan_ = !makespan;
    if (refused_plan_ || !Brel.durative) return !refused_plan_;
    // Nor does it know of timed literals, for which the file's steps may wait.
    Brel.total_time = static_cast<float>(*makespan);
    optimizing_ = is_no_better();
    return !optimizing_;
  }

  void keep_solution() const {
    const float search_time = DeltaTime(start_time_, process_time());
    gtotal_time = cpu_seconds_since_start();
    Brel.try_bestfirst = false;
    if (Brel.inc_choice_after_sol != 0) Brel.inc_choice = Brel.inc_choice_after_sol;
    if (scope_ == SearchScope::Subproblem) return store_curr_plan();

    std::optional<std::string> file_name;
    if (!Brel.noout) file_name = store_adapted_temporal_plan(gcmd_line.fct_file_name, search_time);
    store_curr_plan();
    report_solution(search_time);
    if (file_name) std::printf("\n     Plan file:       %s", file_name->c_str());
    std::fflush(stdout);
  }

  const State& initial_;
  const State& goal_;
  const SearchScope scope_;
  const ProcessTime start_time_ = process_time();
  int step_limit_ = 0;
  bool optimizing_ = false;    // the last consistent plan was no improvement
  bool refused_plan_ = false;  // a consistent plan has failed the plan check
};

}  // namespace

void LocalSearch(const State& initial, const State& goal) {
  if (size_of(gef_conn) > kMaxActions) fail("MAX_OP_NUM too small! set a larger value and try again.\n");
  if (size_of(gft_conn) > kMaxFacts) fail("MAX_FT_NUM too small! set a larger value and try again.\n");
  set_dummy_fid();
  if (Brel.esp_search != EspSearch::None) return partitioned_local_search();
  Search(with_timed_literal_facts(initial), without_timeline_goals(goal), SearchScope::WholeTask).run();
  if (Brel.num_solutions == 0) report_no_plan();
}

bool subGoalSearch(const State& initial, const State& goal, const std::function<void()>& keep) {
  return Search(initial, goal, SearchScope::Subproblem).run(keep);
}

void set_dummy_fid() {
  Brel.dummy_fact = -1;
  for (int fact = 0; fact < size_of(gft_conn) && Brel.dummy_fact < 0; ++fact) {
    if (ft_predicate_name(fact) == "DUMMYPRED") Brel.dummy_fact = fact;
  }
}

}  // namespace korvex
