/*
 * Turns operator numbers into steps at the end of a plan, and reads the numbers back out of a plan
 * in order.
 */
#include "plans/joined_plan.h"

#include "numsearch/search.h"

namespace korvex {

void dorsk_record_esp_sol() { append_steps(esp_solution, dis_gplan_ops); }

void append_steps(Plan& plan, std::span<const int> ops) {
  for (const int op : ops) plan.push_back({.op = op});
}

std::vector<int> operators_of(const Plan& plan) {
  std::vector<int> ops;
  ops.reserve(plan.size());
  for (const PlanStep& step : plan) ops.push_back(step.op);
  return ops;
}

}  // namespace korvex
