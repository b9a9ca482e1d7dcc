// The bridges to the numeric search. A search of any size runs in a child process, so that nothing but a
// plan and an end state comes back. The caller sets the start, the goals, the known goals and the
// budgets beforehand, and afterwards decides what becomes of the plan.
#pragma once

#include <functional>
#include <span>

#include "numfront/state.h"
#include "pddl/ground_task.h"

namespace korvex {

enum class BridgeOption { HillClimbingFirst = 0, BestFirstOnly = 1 };

inline BridgeOption bridge_option = BridgeOption::HillClimbingFirst;

// Searches from `dis_ginitial_state` to the current goals. On success the plan is in
// `dis_gplan_ops` (empty when the goals already held) and its end state in `dis_dorsk_sol`. On
// failure, which includes a child that died, the plan is empty and `dis_dorsk_sol` is unchanged.
// Ends the run once it has used up `-cputime`.
bool dis_dorsk_bridge();

// The same around any numeric search: `search` runs in the child and says whether it succeeded.
bool search_in_child(const std::function<bool()>& search);

// The search that `bridge_option` selects, in the calling process.
bool run_selected_search();

// `dis_dorsk_bridge`, and on success appends the plan to `esp_solution` and moves the start to the
// end state.
bool solve_and_advance();

// One sub-search for these goals. On success it extends the joined plan and moves the start state.
bool solve_goals(std::span<const int> facts, std::span<const NumericCondition> bounds = {});
inline bool solve_goal(int fact) { return solve_goals({&fact, 1}); }

// Applies an operator to the start state and appends it to the joined plan, if it is applicable.
bool take_step(int op);

// The joined plan and the start state at one moment, to return to later.
struct Progress {
  Plan plan;
  dis_State state;

  static Progress now();
  void restore() const;
};

}  // namespace korvex
