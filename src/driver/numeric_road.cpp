#include <cstdio>
#include <string>

#include "driver/numeric_front_end.h"
#include "driver/roads.h"
#include "models/frame.h"
#include "models/models.h"
#include "numsearch/settings.h"
#include "partition/generic/generic_model.h"
#include "plans/joined_plan.h"
#include "plans/plan_writers.h"
#include "plans/scheduling/schedulers.h"
#include "support/brel.h"
#include "support/fatal.h"

namespace korvex {
namespace {

constexpr int kDefaultBudget = 100000;

void set_up_search() {
  std::fputs("\n\nStarting Korvex search ...\n", stderr);
  max_hc_iter = kDefaultBudget;
  max_bfs_iter = kDefaultBudget;
  install_timing_hooks();
}

void solve_generically(const std::string& problem_path) {
  model0();
  output_plan(output_solution, esp_solution, problem_path);
}

void solve_by_model(void (*model)(), const std::string& problem_path) {
  run_domain_model(model);
  output_plan(dis_print_compact_Brel, esp_solution, problem_path);
}

void solve_by_class(const std::string& problem_path) {
  switch (Brel.domain_class) {
    case DomainClass::General: return solve_generically(problem_path);

    case DomainClass::Carriers: return solve_by_model(model1000, problem_path);
    case DomainClass::OrderSequencing: return solve_by_model(model1001, problem_path);
    case DomainClass::Deliveries: return solve_by_model(model1002, problem_path);
    case DomainClass::Storage: return solve_by_model(model1003, problem_path);
    case DomainClass::Reactions: return solve_by_model(model1004, problem_path);
    case DomainClass::ConstrainedPipelines: return solve_by_model(model1006, problem_path);
    case DomainClass::Rovers:
      // With durations, the model only adds something where rovers have to recharge.
      if (Brel.durative_actions && Brel.domain_subclass == 0) return solve_generically(problem_path);
      return solve_by_model(model1005, problem_path);

    default: fail("no strategy for domain class %d\n", static_cast<int>(Brel.domain_class));
  }
}

}  // namespace

void dorskDistributedSearch(const std::string& domain_path, const std::string& problem_path) {
  dis_DORSK_main(domain_path, problem_path);
  set_up_search();
  std::string result_path = problem_path;
  results_dir_path(result_path);
  solve_by_class(result_path);
}

}  // namespace korvex
