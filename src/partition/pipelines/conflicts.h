// The conflicts between timed sub-plans that the Lagrangian partitioning drives to zero.
#pragma once

#include <vector>

#include "pddl/ground_task.h"

namespace korvex::pipelines {

// By pair of goals.
using Matrix = std::vector<std::vector<float>>;

// Sub-plan i serves goal i, and its steps are in order of their starts. Counts the pairs of steps that
// overlap though mutually exclusive, the preconditions that another sub-plan deletes in between, and
// the goals that another deletes once they are reached.
Matrix count_conflicts(const std::vector<Plan>& subplans, const std::vector<int>& goals);

}  // namespace korvex::pipelines
