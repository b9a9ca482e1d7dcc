// How a test can tell that a task went to its class's strategy, or was turned away from it.
#pragma once

#include <string>

#include "harness/run_korvex.h"

namespace korvex::testing {

// The numeric strategies indent their steps, which the generic model does not.
inline ::testing::AssertionResult IsSolvedByStrategy(const Outcome& outcome) {
  ::testing::AssertionResult solved = IsSolved(outcome);
  if (!solved || outcome.plan->find("\n\t ") != std::string::npos) return solved;
  return ::testing::AssertionFailure() << "no strategy wrote this plan:\n" << *outcome.plan;
}

inline void expect_solved_as_lookalike(const Task& task, int domain_class) {
  const Outcome outcome = solve(task, {"-info_search", "1"});
  EXPECT_THAT(outcome.out, HasSubstr("only resembles class " + std::to_string(domain_class) + "."));
  EXPECT_TRUE(IsSolved(outcome));
}

}  // namespace korvex::testing
