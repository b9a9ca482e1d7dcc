// The schedulers that turn a sequence of steps into a timed plan. Each starts a step as early as
// the steps before it allow; they differ in what counts as a dependency and in the gaps they leave.
#pragma once

#include <optional>
#include <span>

#include "pddl/ground_task.h"

namespace korvex {

// Lets the relaxed-plan heuristic time its paths and see the windows. Each road calls it once.
void install_timing_hooks();

// The generic model's scheduler. Takes steps with their durations, gives them start times inside
// their windows and sorts them by those. False when a step misses its window or would outlast the
// step that holds one of its conditions; the times then mean nothing. The `goals` of a whole plan
// are added after the literals that would take them away.
bool schedule_actions(Plan& plan, std::span<const int> goals = {});

// Gives the steps of a sequential plan the durations that the domain prescribes, in double
// precision, where those that the search worked out are only their rounding to single precision.
// Without it a step that lasts more than a few hours may fail the plan check.
void restore_exact_durations(Plan& plan);

// Where `schedule_actions` has just failed because the plan takes from the start a fact that a
// literal has taken away by the time a step or the goal uses it: those facts. A plan needs a step
// that adds each of them again.
std::span<const int> start_facts_closed_before_use();

// The same for facts that the plan took from literals whose windows are too short or too early for
// the steps that need them, or for the goal, which a literal takes away for good: a plan needs a
// step that adds each of them in place of the literal.
std::span<const int> literal_facts_closed_before_use();

// What `schedule_actions` gives the path to a node of a search, with the same times. The children
// of a node share its path, so after the first of them each costs little more than its own step.
bool schedule_path(Plan& path);

// Times the steps from `first` on by fact dependencies alone, and gives every step the duration of
// its first effect. Returns the first step that misses its window, if one does.
std::optional<int> myPERT(std::span<PlanStep> steps, int first = 0);

// Times `esp_solution` by fact dependencies and shared numeric preconditions.
void dis_PERT_Brel();

// Times `esp_solution` by simulation from the task's initial state, starting every step as soon as
// its resources are free and its windows open, and drops its timed-literal steps. The first step of
// a timeline acts at its start, the others at their ends. False when some step can never start.
bool dis_fl_pred_PERT(const Plan& timeline = {});

}  // namespace korvex
