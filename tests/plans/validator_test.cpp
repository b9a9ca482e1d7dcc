#include "plans/validator.h"

#include <cstdlib>

#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

// The plan has passed Korvex's own check, so it stays whatever becomes of the validator.
TEST(Validator, SaysWhyItCouldNotBeRun) {
  const Workspace workspace(stored_task("tidal_timeline"));
  const std::pair<std::string, const char*> cases[] = {
      {workspace.path("missing").string(), "No such file or directory"},
      {workspace.path("domain.pddl").string(), "Permission denied"},
  };
  for (const auto& [program, reason] : cases) {
    setenv("KORVEX_VALIDATOR_PATH", program.c_str(), 1);
    const Outcome outcome = workspace.solve({"-local", "-validate"});
    EXPECT_TRUE(IsSolved(outcome));
    EXPECT_THAT(outcome.out, HasSubstr("The validator " + program + " could not be run: " + reason));
  }
}

}  // namespace
}  // namespace korvex::testing
