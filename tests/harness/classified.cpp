/*
 * Solves a task with search information switched on, and accepts the run only if its output names
 * the wanted class and IsSolved agrees. Both public checks hand their own message format to
 * solved_after, which fills in the class number.
 */
#include "harness/classified.h"

#include "support/formatted.h"

namespace korvex::testing {
namespace {

::testing::AssertionResult solved_after(const char* trace, DomainClass domain_class, const Outcome& outcome) {
  const std::string line = formatted(trace, static_cast<int>(domain_class));
  if (outcome.out.find(line) != std::string::npos) return IsSolved(outcome);
  return ::testing::AssertionFailure() << "missing: " << line << "\nstdout: " << outcome.out << outcome.err;
}

}  // namespace

::testing::AssertionResult IsSolvedAs(DomainClass domain_class, const Task& task, Outcome* outcome) {
  const Outcome run = solve(task, {"-info_search", "1"});
  // Copied before any check, so the caller can read the outcome of a failed run too.
  if (outcome) *outcome = run;
  if (run.out.find("only resembles") != std::string::npos) return ::testing::AssertionFailure() << run.out;
  return solved_after("The task is of class %d.", domain_class, run);
}

::testing::AssertionResult IsSolvedAsLookalikeOf(DomainClass domain_class, const Task& task) {
  return solved_after("The task only resembles class %d.", domain_class, solve(task, {"-info_search", "1"}));
}

}  // namespace korvex::testing
