// The generic model's first attempt: the saved goals in a few batches, each solved together with
// all before it and from where they ended.
#pragma once

namespace korvex {

// The budgets of the generic model's sub-searches.
inline constexpr int kHillClimbingBudget = 10000;
inline constexpr int kBestFirstBudget = 100000;
inline constexpr int kWholeGoalBudget = 1000000;

// Appends the sub-plans to `esp_solution`. Whether they add up to a plan is for verification to say.
// True when the attempt came down to incremental planning for the whole goal from the start, which is
// then not worth another try.
bool plan_in_batches();

}  // namespace korvex
