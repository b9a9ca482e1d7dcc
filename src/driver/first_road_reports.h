// What the first road tells the user about its progress, its times and its result.
#pragma once

#include <string>

#include "frontend/state.h"

namespace korvex {

// These three print only when the searches are traced.
void report_mutex_start(const char* subject);
void report_mutex_time(const char* subject, float seconds, const char* line_end);
void report_preprocessing();

void report_best_first_plan(const std::string& file_name);

// The time and the yield of every stage.
void output_planner_info();

void report_end(const State& start, const State& goal);

}  // namespace korvex
