// Takes a small task through the numeric front end in the test's own process, and finds its
// records by name. The tables are global, so a test can do this once.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "harness/run_korvex.h"
#include "numfront/connectivity.h"

namespace korvex::testing {

// Whole files around the sections of a domain D and of a problem for it.
Task task_of(const std::string& domain_sections, const std::string& problem_sections);

void ground_numeric(const Task& task);

// By "(AT A B)", "FUEL_A" and "DRIVE A B"; -1 when there is none.
int fact_named(std::string_view name);
int fluent_named(std::string_view name);
int op_named(std::string_view name);

const dis_EfConn& first_effect_of(std::string_view op);

Words fact_names(std::span<const int> facts);
Words all_op_names();

}  // namespace korvex::testing
