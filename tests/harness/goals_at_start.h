// For the tests of every class on a task whose goal holds from the start, which the empty plan solves.
#pragma once

#include <string_view>

#include "harness/run_korvex.h"
#include "support/domain_class.h"

namespace korvex::testing {

// The task with `goal` in place of what its goal section states.
Task with_goal(const Task& task, std::string_view goal);

// The task without its metric, for one whose metric reads the preferences of the goal.
Task without_metric(const Task& task);

// The facts of the initial state, as "(P A B)".
Words initial_facts(const Task& task);

// Those whose predicate some effect of the domain names.
// A predicate named in a condition of an effect counts too, so a few may never change.
Words initial_facts_steps_change(const Task& task);

// With its goal replaced by the first initial fact that steps can change, and by all of them, the
// task keeps its class and is solved by the empty plan, under a header that says so.
void expect_empty_plan_for_goals_at_start(DomainClass domain_class, const Task& task);

// The same for one goal that holds from the start.
void expect_empty_plan_for_goal(DomainClass domain_class, const Task& task, std::string_view goal);

}  // namespace korvex::testing
