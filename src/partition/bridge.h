// The bridges to the numeric search. Each call searches in a child process, so that nothing but a
// plan and an end state comes back. The caller sets the start, the goals, the known goals and the
// budgets beforehand, and afterwards decides what becomes of the plan.
#pragma once

#include <functional>

namespace korvex {

enum class BridgeOption { HillClimbingFirst = 0, BestFirstOnly = 1 };

inline BridgeOption bridge_option = BridgeOption::HillClimbingFirst;

// Searches from `dis_ginitial_state` to the current goals. On success the plan is in
// `dis_gplan_ops` (empty when the goals already held) and its end state in `dis_dorsk_sol`. On
// failure, which includes a child that died, the plan is empty and `dis_dorsk_sol` is unchanged.
// Ends the run once the children together have used up `-cputime`.
bool dis_dorsk_bridge();

// The same around any numeric search: `search` runs in the child and says whether it succeeded.
bool search_in_child(const std::function<bool()>& search);

// The search that `bridge_option` selects, in the calling process.
bool run_selected_search();

// `dis_dorsk_bridge`, and on success appends the plan to `esp_solution` and moves the start to the
// end state.
bool solve_and_advance();

}  // namespace korvex
