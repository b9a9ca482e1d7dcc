// The services that the numeric search asks of schedulers, strategies and models. Their owners
// install them before the search starts. The search decides when each one applies, and goes
// without one that is not installed.
#pragma once

#include <limits>
#include <vector>

#include "numfront/state.h"
#include "pddl/ground_task.h"

namespace korvex {

// Later than any time that a plan can reach: where a window never closes, and what never happens.
inline constexpr double kEndOfTime = std::numeric_limits<double>::infinity();

struct Interval {
  double start = 0;
  double end = kEndOfTime;
};

// For the timed relaxed graph. The schedulers get the path to the evaluated state, each step with
// the duration of its operator's first effect, and set the start times; they may reorder the steps.
// Successive paths mostly differ in their last step only.
struct TimingHooks {
  // With timed initial literals, except while the whole goal of a pipeline task is solved.
  bool (*schedule_actions)(Plan& path) = nullptr;  // false when a step misses its window
  Interval (*dis_find_ef_tif)(int ef) = nullptr;

  // In every other timed search.
  void (*myPERT)(Plan& path) = nullptr;

  // While the whole goal of a pipeline task is solved.
  Interval (*find_ef_tif)(int ef) = nullptr;
};

// All three have to be installed before `SymmLagrangian` is set.
struct SymmetryHooks {
  bool (*connected_connect)(int father_op, int op) = nullptr;  // whether `op` may follow
  int (*symm_constraint_eval)(const dis_State& state, int goal) = nullptr;
  void (*symm_op_constrained)(std::vector<int>& ops) = nullptr;  // drops symmetric candidates
};

struct ModelHooks {
  // In rover tasks with durative actions: sums the energy that the state still needs, and says
  // whether it has that much. A state that has not is dropped.
  bool (*check_power)(const dis_State& state, float& power) = nullptr;

  // In constrained pipeline tasks with few operators, this value replaces the relaxed plan's in
  // `dis_get_1P_and_H`, and the helpful operators are all applicable ones, best successor first.
  // The model installs it only when the task has no violation facts.
  int (*evaluate_combine_qet)(const dis_State& state) = nullptr;
};

// With hard `always` and `at-most-once` constraints, which every state of a plan must keep. The
// search keeps only states that do, and asks after each step whether the state that `op` led to from
// `source` breaks one: such a state is a dead end, since no later step can mend the trajectory.
// Where it keeps them, the check notes in `state` what it must remember of the way there.
struct InvariantHooks {
  bool (*breaks_invariant)(const dis_State& source, dis_State& state, int op) = nullptr;
};

inline TimingHooks timing_hooks;
inline SymmetryHooks symmetry_hooks;
inline ModelHooks model_hooks;
inline InvariantHooks invariant_hooks;

}  // namespace korvex
