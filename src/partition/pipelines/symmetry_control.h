// What steers the numeric search in a pipeline task in place of relaxed plans. A sub-search moves
// one batch through one pipe, so its value only has to count the pushes that are missing, and the
// batches that are at hand to push with.
#pragma once

#include <vector>

namespace korvex::pipelines {

// The goals reached so far, which a sub-search has to keep.
inline std::vector<int> gsolved_state;

// Where areas have tanks, there are three ways to value a state, each with or without a filter on
// the operators. A pass over the goals that fails is repeated with the next option.
inline constexpr int kEvalOptions = 6;
inline int SymmConstrEvalOption = 0;

// Sets `SymmLagrangian` and the hooks. `build_symmetry` must have run.
void install_symmetry_control();

}  // namespace korvex::pipelines
