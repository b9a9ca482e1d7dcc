// Hard constraints that need a condition to hold at some point of the plan: a `sometime`; a
// `sometime-before` whose first condition is a goal or a chosen target, or held in the plan that
// broke it, so that its second has to hold before; and a broken `sometime-after`, whose second
// condition has to hold after its first. The targets that the generic model chooses say what holds
// at the end, not on the way, so such a condition gets a stage of its own: a sub-plan that reaches
// it from where the stage before ended, ahead of the plan for the goals, or after it for a
// `sometime-after`. The generic model plans through them when its first plan breaks a hard
// constraint.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "numfront/state.h"

namespace korvex {

struct Stage {
  int record = -1;              // the constraint's place in the table
  std::vector<int> goals;       // the facts of one achiever of the condition to reach
  std::span<const int> barred;  // a sometime-before's first achievers, which may not hold until then
  bool after_goals = false;     // reached once the goals hold: with them, or on its own before them again
};

// The stages from `start`, in the order of the constraint table. Call it once the saved goals hold
// the chosen targets, and the last trajectory check has judged the plan that broke a constraint.
std::vector<Stage> intermediate_stages(const dis_State& start);

// What a plan through the stages in one order came to.
struct StagedOutcome {
  bool written = false;  // the joined plan is fit to write
  int reached = 0;       // the stages, in the order given, whose sub-plans were found
};

// Each stage is planned for one constraint, and a later stage may break what an earlier one kept:
// `attempt` plans through the stages in the order given and judges the joined plan. The first order
// puts a stage before those that reach what it bars, and those that bar nothing last. Where a stage
// is out of reach in its place, as where its way passes what a later one bars, each later stage is
// tried in its place in turn, and the first order that gets further is kept. Where no move gets
// further, the orders that follow the first are tried, a bounded number of them. A constraint that
// a joined plan breaks gets a stage of its own from then on.
bool plan_through_stage_orders(const dis_State& start,
                               const std::function<StagedOutcome(std::span<const Stage>)>& attempt);

}  // namespace korvex
