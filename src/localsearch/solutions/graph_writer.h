// Writes the plan that the action graph holds. Called by the local search for each solution, and by
// the partitioned searches once their joined plan is rebuilt and repaired.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontend/state.h"

namespace korvex {

// The goals that are left to the search: the writer adds the steps of a compiled timeline itself.
State without_timeline_goals(State goal);

// The start that is given to the search, which cannot insert timed literals: a fact that only they
// add holds from the start, and the writer makes the steps that need it wait for one of them.
State with_timed_literal_facts(State initial);

// Whether the graph holds no inconsistency, and a plan that passes the plan check.
bool holds_valid_plan();

// The makespan of that plan as its file would show it, where steps may wait for timed literals.
std::optional<double> written_makespan();

// For a search that gives up but lets the run go on to its closing report.
void report_no_plan();

// Returns the name of the plan file. When the graph holds no valid plan, says that none was found
// and writes nothing. `seconds` is for the header.
std::optional<std::string> store_adapted_temporal_plan(std::string_view problem_path, double seconds);

}  // namespace korvex
