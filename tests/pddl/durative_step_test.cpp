#include "pddl/durative_step.h"

#include <gtest/gtest.h>

namespace korvex::testing {
namespace {

// Action 0 holds fact 0 for 2 time units. Each case notes what the other actions and the goal ask
// of the fact, and whether they may then be placed inside the holder.
struct Need {
  int action;
  float duration;
  Moments when;
};

struct Case {
  const char* what;
  std::vector<Need> needs;
  bool goal;
  bool inside;
};

TEST(HeldFactReaders, LetOthersInsideOnlyWhereTheyFit) {
  const Case cases[] = {
      {"nobody needs it", {}, false, false},
      {"a goal", {{1, 1, kAtStart}}, true, false},
      {"needed at a start only", {{1, 5, kAtStart}}, false, true},
      {"needed throughout by a shorter action", {{1, 1, kOverAll}}, false, true},
      {"needed at its end by as long an action", {{1, 2, kAtEnd}}, false, false},
      {"needed throughout by a longer action", {{1, 1, kOverAll}, {2, 5, kOverAll}}, false, false},
      {"needed throughout by one without a constant duration", {{1, kNoConstantDuration, kOverAll}}, false, true},
      {"needed throughout by the holder alone", {{0, 2, kOverAll}, {0, 2, kAtEnd}}, false, true},
      {"needed by the holder and a shorter action", {{0, 2, kOverAll}, {1, 1, kAtEnd}}, false, true},
      {"needed by the holder and as long an action", {{1, 2, kOverAll}, {0, 2, kOverAll}}, false, false},
  };
  for (const Case& c : cases) {
    HeldFactReaders readers;
    readers.note_need(3, 9, 1, kOverAll);  // another fact, which says nothing about this one
    for (const Need& need : c.needs) readers.note_need(need.action, need.duration, 0, need.when);
    if (c.goal) readers.note_goal(0);
    EXPECT_EQ(readers.others_may_run_inside(0, 2, 0), c.inside) << c.what;
  }
}

}  // namespace
}  // namespace korvex::testing
