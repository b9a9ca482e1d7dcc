// What an operator does to the facts and fluents around it, in the terms in which
// `schedule_actions` orders steps. All of an operator's effects count, whether they fire or not.
#pragma once

#include <vector>

#include "numfront/effect_timing.h"
#include "plans/scheduling/use_times.h"

namespace korvex {

// The items are the facts, then the fluents. A step that changes a fact that a rule reads claims, as
// an add, every derived fact that may change with it.
int count_items();

struct Claim {
  int item = 0;
  Role role = Role::Needs;

  auto operator<=>(const Claim&) const = default;
};

struct Footprint {
  // The step waits for the end of every earlier step that claims the item in another role. Increases
  // commute as adds do, and so take that role; an assignment both adds and deletes.
  std::vector<Claim> claims;

  // The facts that it needs, and when.
  std::vector<TimedUse> needs;

  // The facts that it needs, takes away and gives back. They impose no order, but no other step
  // that needs one may run at the same time.
  std::vector<int> borrowed;

  // The facts that it makes true at its start and false at its end. Where other steps need one, the
  // search believes that it stays true (see pddl/durative_step.h).
  std::vector<int> held;
};

// Worked out on first use, and kept.
const Footprint& footprint_of(int op);

}  // namespace korvex
