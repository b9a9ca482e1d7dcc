// Incremental goal planning: one more goal for each sub-search. The generic model falls back on
// it, and most domain models end with it.
#pragma once

namespace korvex {

// One sub-search for each prefix of the saved logic goals, or of the saved numeric goals, under the
// settings as they stand. The goals of the other kind stay active. False when the last one fails.
bool solve_logic_prefixes();
bool solve_numeric_prefixes();

// Plans for the saved logic goals and then the saved numeric goals, from `dis_ginitial_state`,
// which it moves along, and appends the steps to `esp_solution`. False when the sub-search for all
// logic goals, or that for all numeric goals, fails. The budgets stay in force afterwards.
bool subgoal_inc_planning(int hill_climbing_budget, int best_first_budget);

}  // namespace korvex
