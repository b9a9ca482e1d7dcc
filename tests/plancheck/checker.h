// Executes a plan and judges it.
#pragma once

#include "evaluator.h"
#include "reader.h"
#include "task.h"

struct Outcome {
  double makespan = 0;  // also (total-time); the number of steps in a task without durations or timed literals
  std::optional<double> metric;
  ViolationCounts violations;
};

// Throws Invalid at the first fault. A duration may miss its constraint by `tolerance`. Events form one happening,
// and so must not interfere, if they follow the happening's first event by at most a tenth of `tolerance`.
Outcome checkPlan(const Task& task, const std::vector<PlanStep>& plan, double tolerance);
