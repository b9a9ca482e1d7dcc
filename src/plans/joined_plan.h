// The joined plan: strategies and models append each sub-search's plan to it, a scheduler gives it
// times, and the writers read it.
#pragma once

#include <span>
#include <vector>

#include "pddl/ground_task.h"

namespace korvex {

inline Plan esp_solution;

// Appends the plan of the last numeric sub-search, which is empty when that search failed.
void dorsk_record_esp_sol();

// Appends one step for each operator, without time or duration.
void append_steps(Plan& plan, std::span<const int> ops);

std::vector<int> operators_of(const Plan& plan);

}  // namespace korvex
