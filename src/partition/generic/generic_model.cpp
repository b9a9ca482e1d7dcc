#include "partition/generic/generic_model.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "constraints/constraint_table.h"
#include "constraints/state_invariants.h"
#include "constraints/trajectory.h"
#include "numfront/connectivity.h"
#include "numfront/metric.h"
#include "numfront/priority.h"
#include "numsearch/heuristic.h"
#include "numsearch/search.h"
#include "numsearch/settings.h"
#include "partition/bridge.h"
#include "partition/generic/barred_literals.h"
#include "partition/generic/batches.h"
#include "partition/generic/goal_assignment.h"
#include "partition/generic/incremental_planning.h"
#include "partition/generic/intermediate_stages.h"
#include "partition/generic/state_groups.h"
#include "partition/generic/verification.h"
#include "plans/joined_plan.h"
#include "plans/plan_file.h"
#include "plans/plan_writers.h"
#include "plans/scheduling/dependencies.h"
#include "plans/scheduling/schedulers.h"
#include "plans/scheduling/timed_windows.h"
#include "support/brel.h"
#include "support/containers.h"
#include "support/fatal.h"
#include "support/options.h"
#include "support/scoped_value.h"

namespace korvex {
namespace {

constexpr int kChainWalkBudget = 500;
constexpr int kWholeGoalHeuristicWeight = 5;

// The front end gives every computed duration a huge stand-in value, with which the timed relaxed
// graph would miss every deadline.
void prepare_timed_search() {
  for (dis_EfConn& effect : dis_gef_conn) effect.duration = assigned_duration(effect);
  dis_records_changed();
  init_timed_initial();
  makespan_mode = Brel.durative_actions;
}

void add_goals_for_preferences() {
  mark_unreachable_elements(kChainWalkBudget);
  for (const int fact : get_optimal_assignment()) {
    if (fact != kUnassigned) push_unique(saved_dis_gflogic_goal, fact);
  }
  if (!saved_dis_gflogic_goal.empty() || !saved_dis_gfnumeric_goal.empty()) return;
  for (const dis_ConConn& constraint : dis_gcon_conn) {
    if (constraint.connective != ConKind::AtEnd || constraint.achievers.empty()) continue;
    for (const int fact : dis_gef_conn[constraint.achievers.front()].PC) push_unique(saved_dis_gflogic_goal, fact);
  }
}

bool has_hard_constraints() {
  return std::ranges::any_of(dis_gcon_conn, [](const dis_ConConn& constraint) { return constraint.hard; });
}

bool metric_is_total_cost() {
  return std::ranges::all_of(dis_glnf_metric.positive, [](const LinearTerm& term) {
    return term.fl >= 0 && dis_grelevant_fluents_name[term.fl] == "TOTAL-COST";
  });
}

void plan_incrementally() { subgoal_inc_planning(kHillClimbingBudget, kBestFirstBudget); }

// Goals that compete for time or a resource defeat every partitioning: the first ones use up what
// the last ones need. Only a search that sees them all at once avoids that.
void plan_without_partitioning() {
  dis_gflogic_goal = saved_dis_gflogic_goal;
  dis_gfnumeric_goal = saved_dis_gfnumeric_goal;
  dis_known_iga_list.clear();
  bridge_option = BridgeOption::HillClimbingFirst;
  max_hc_iter = kHillClimbingBudget;
  max_bfs_iter = kWholeGoalBudget;
  const ScopedValue greedy(dis_gcmd_line.w_h, kWholeGoalHeuristicWeight);
  solve_and_advance();
}

bool find_verified_plan(const dis_State& start) {
  const auto succeeds = [&](const auto& attempt) {
    dis_ginitial_state = start;
    esp_solution.clear();
    attempt();
    return verify_plan(start);
  };
  // With timed literals the one batch is the whole goal already.
  if (Brel.timed_initial_literals) return succeeds(plan_in_batches) || succeeds(plan_incrementally);
  const bool skips_batches = Brel.preferences && !Brel.constraints && metric_is_total_cost();
  bool tried_incrementally = false;
  if (!skips_batches && succeeds([&] { tried_incrementally = plan_in_batches(); })) return true;
  return (!tried_incrementally && succeeds(plan_incrementally)) || succeeds(plan_without_partitioning);
}

// Whether a goal is the negation of one of the facts, or the other way round.
bool denies_any(std::span<const int> goals, std::span<const int> facts) {
  return std::ranges::any_of(goals, [&](int goal) {
    return std::ranges::any_of(facts, [&](int fact) {
      return goal != fact && positive_fact(goal) == positive_fact(fact) &&
             is_negated_fact(goal) != is_negated_fact(fact);
    });
  });
}

bool is_needed_by(std::span<const std::span<const int>> conditions, int fact) {
  return std::ranges::any_of(conditions, [&](std::span<const int> achievers) {
    return std::ranges::any_of(achievers, [&](int effect) { return contains(dis_gef_conn[effect].PC, fact); });
  });
}

// The steps planned so far, and the state where they end.
struct StagedPlan {
  Plan steps;
  dis_State reached;

  bool reach(std::vector<int> goals) {
    const ScopedValue logic_goal(saved_dis_gflogic_goal, std::move(goals));
    if (!find_verified_plan(reached)) return false;
    append(steps, esp_solution);
    reached = dis_dorsk_sol;
    return true;
  }
};

// The goals with the marker of every hard `at end`: a target of the goals may have kept one at the
// end of the plan before, and a stage after them may take away what it needs.
std::vector<int> with_end_markers(std::vector<int> goals) {
  for (const dis_ConConn& constraint : dis_gcon_conn) {
    if (constraint.hard && constraint.connective == ConKind::AtEnd) push_unique(goals, constraint.fact);
  }
  return goals;
}

// A sometime-after is kept by a second condition that holds together with the goals. Where the goals
// deny it, or no plan reaches both, it is reached on its own, and the goals after it while its first
// condition stays barred, as do those of the sometime-afters kept before it. A target that a barred
// condition needs is given up, as it would break the constraint.
bool keep_after_goals(StagedPlan& plan, const Stage& stage, const std::vector<int>& stated_goals,
                      std::vector<std::span<const int>>& kept_after) {
  std::vector<int> goals = with_end_markers(saved_dis_gflogic_goal);
  for (const int fact : stage.goals) push_unique(goals, fact);
  if (!denies_any(saved_dis_gflogic_goal, stage.goals)) {
    const BarredConditions bar(kept_after);
    if (plan.reach(std::move(goals))) return true;
  }
  {
    const BarredConditions bar(kept_after);
    if (!plan.reach(stage.goals)) return false;
  }
  kept_after.push_back(dis_gcon_conn[stage.record].first_achievers());
  std::vector<int> goals_after = saved_dis_gflogic_goal;
  std::erase_if(goals_after, [&](int fact) { return !contains(stated_goals, fact) && is_needed_by(kept_after, fact); });
  const BarredConditions bar(kept_after);
  return plan.reach(with_end_markers(std::move(goals_after)));
}

// The sub-plans of the stages are searched without the times of the literals, so a literal that
// gives or takes away what a staged constraint or the goals read may keep or break them where the
// stages do not see it. A literal that changes only other facts is left to the scheduler.
bool literal_changes_what_stages_read(std::span<const Stage> stages) {
  std::unordered_set<int> read;  // positive facts
  for (const int fact : saved_dis_gflogic_goal) read.insert(positive_fact(fact));
  for (const Stage& stage : stages) {
    for (const int effect : dis_gcon_conn[stage.record].achievers) {
      for (const int fact : dis_gef_conn[effect].PC) read.insert(positive_fact(fact));
    }
  }
  const auto is_read = [&](std::span<const int> facts) {
    return std::ranges::any_of(facts, [&](int fact) { return read.contains(positive_fact(fact)); });
  };
  return std::ranges::any_of(dis_gef_conn, [&](const dis_EfConn& effect) {
    return gop_conn[effect.op].is_timed_literal() && (is_read(effect.A) || is_read(effect.D));
  });
}

// Each stage is planned from where the one before ended, and the goals from where the last ahead
// of them ended. A sometime-before's first condition stays barred until the stage that reaches its
// second. The stages after the goals keep them. The outcome is written once every sub-plan is found,
// before the joined plan is scheduled and judged.
StagedOutcome find_verified_plan_through_stages(const dis_State& start, std::span<const Stage> stages,
                                                const std::vector<int>& stated_goals) {
  if (stages.empty() || (Brel.timed_initial_literals && literal_changes_what_stages_read(stages))) return {};
  if (traces_at(1)) std::printf("\nPlanning again, first for what the hard constraints need on the way.\n");
  StagedPlan plan{{}, start};
  for (size_t stage = 0; stage < stages.size(); ++stage) {
    if (stages[stage].after_goals) continue;
    std::vector<std::span<const int>> barred;
    for (const Stage& later : stages.subspan(stage)) {
      if (!later.barred.empty()) barred.push_back(later.barred);
    }
    const BarredConditions bar(std::move(barred));
    const ScopedValue numeric_goal(saved_dis_gfnumeric_goal, {});
    if (!plan.reach(stages[stage].goals)) return {false, static_cast<int>(stage)};
  }
  const int all_stages = size_of(stages);
  if (!plan.reach(saved_dis_gflogic_goal)) return {false, all_stages};
  std::vector<std::span<const int>> kept_after;
  for (const Stage& stage : stages) {
    if (stage.after_goals && !keep_after_goals(plan, stage, stated_goals, kept_after)) return {false, all_stages};
  }
  esp_solution = std::move(plan.steps);
  return {true, all_stages};
}

bool keeps_hard_constraints() {
  traj_plan = esp_solution;
  if (dis_check_constraints(dis_dorsk_sol)) return true;
  if (traces_at(1)) {
    for (const std::string& broken : broken_hard_constraints()) {
      std::printf("\nThe plan breaks the hard constraint %s, so it is not written.\n", broken.c_str());
    }
  }
  return false;
}

// The targets chosen for preferences and constraints are goals of their own, and some may be out of
// reach where the stated goals are not, as one that keeps a constraint by never meeting a condition
// that the goals pass. A plan that gives up a preference is still a plan: then the stated goals are
// planned for with the markers of the hard constraints alone, the trajectory check still guards
// those, and the stages plan for what they need on the way.
bool find_verified_plan_giving_up_targets(const dis_State& start, const std::vector<int>& stated_goals) {
  std::vector<int> goals = stated_goals;
  for (const dis_ConConn& constraint : dis_gcon_conn) {
    if (constraint.hard && contains(saved_dis_gflogic_goal, constraint.fact)) push_unique(goals, constraint.fact);
  }
  if (saved_dis_gflogic_goal == goals || (!Brel.preferences && !has_hard_constraints())) return false;
  saved_dis_gflogic_goal = std::move(goals);
  return find_verified_plan(start);
}

// The goal is tested once every literal has happened, so the start does not give it a fact that a
// literal takes away for good. Where no step needs that fact either, the search starts without it
// and plans a step that adds it, which the scheduler then puts after that literal. Where a step
// needs it, it stays for that step, until a plan leaves the goal to the start (see below).
void take_closed_goals_out_of_start() {
  std::erase_if(dis_ginitial_state.F, [](int fact) {
    return contains(saved_dis_gflogic_goal, fact) && dis_gft_conn[fact].PC.empty() && final_closing(fact);
  });
}

// Schedules the plan where it has to be timed, and checks it against the hard constraints.
bool is_fit_to_write() {
  const bool timed = Brel.durative_actions || Brel.timed_initial_literals;
  if (Brel.durative_actions) restore_exact_durations(esp_solution);
  if (timed && !schedule_actions(esp_solution, saved_dis_gflogic_goal)) return false;
  return !has_preferences_or_constraints() || keeps_hard_constraints();
}

// The search does not see when the literals take away what the start gives. Where the schedule
// finds that a step or the goal needs such a fact after its literal, the search starts again
// without it and plans a step that adds it, which the scheduler then puts after the literal. A fact
// that a literal gives for too short a time, or a goal that a literal gives until another takes it
// away, is found the same way, and the search then plans without that literal. Each round takes
// more facts out of the start or bars more literals, so the rounds come to an end.
bool find_plan_past_closed_start_facts(dis_State start) {
  BarredLiterals barred;
  for (;;) {
    const std::span<const int> closed = start_facts_closed_before_use();
    const std::size_t before = start.F.size();
    std::erase_if(start.F, [&](int fact) { return contains(closed, fact); });
    const bool bars_more = barred.bar_givers_of(literal_facts_closed_before_use());
    if (start.F.size() == before && !bars_more) return false;
    const bool found = [&] {
      const LiteralsBarred bar(barred);
      return find_verified_plan(start);
    }();
    if (!found) return false;
    if (is_fit_to_write()) return true;
  }
}

bool goals_in_relaxed_reach(const dis_State& start, const std::vector<int>& stated_goals) {
  const ScopedValue logic_goal(dis_gflogic_goal, stated_goals);
  const ScopedValue numeric_goal(dis_gfnumeric_goal, saved_dis_gfnumeric_goal);
  const ScopedValue known_goals(dis_known_iga_list, {});
  return dis_get_1P(start) != kDeadEnd;
}

// The preferences that steps may break in the first round: few and light ones, without which the
// relaxed plan reaches the goals, found by keeping one more at a time, the heaviest first. The
// relaxed plan keeps what a real plan can keep, so a preference that it has to break is one that no
// plan keeps; a search that still finds no plan breaks more. All of them where even breaking every
// one leaves the goals out of reach.
std::vector<int> first_to_break(std::span<const int> heaviest_first, const dis_State& start,
                                const std::vector<int>& stated_goals) {
  std::vector<int> broken(heaviest_first.begin(), heaviest_first.end());
  allow_breaking(broken);
  if (!goals_in_relaxed_reach(start, stated_goals)) return broken;
  for (const int kept : heaviest_first) {
    std::erase(broken, kept);
    allow_breaking(broken);
    if (!goals_in_relaxed_reach(start, stated_goals)) broken.push_back(kept);
  }
  return broken;
}

// Lower is better.
double written_metric() {
  const std::optional<CheckedPlan> checked = checked_plan(output_solution, esp_solution);
  return checked ? cost_of(*checked).value_or(0) : std::numeric_limits<double>::infinity();
}

int lightest_unbroken(std::span<const int> heaviest_first, const std::vector<int>& broken) {
  return *std::ranges::find_if(heaviest_first.rbegin(), heaviest_first.rend(),
                               [&](int preference) { return !contains(broken, preference); });
}

// Breaking one more preference may cost less than the steps that keep it. Each is tried, the
// lightest first, and stays broken where the metric of the written plan falls; breaking every one
// is tried last. Leaves the plan of lowest metric, the first of equal ones.
template <class SolveBreaking>
void lower_metric_by_breaking_more(std::span<const int> heaviest_first, std::vector<int> broken,
                                   SolveBreaking solves_breaking) {
  Plan best = esp_solution;
  double best_metric = written_metric();
  const auto improves = [&](std::span<const int> tried) {
    if (!solves_breaking(tried)) return false;
    const double metric = written_metric();
    if (metric >= best_metric) return false;
    best = esp_solution;
    best_metric = metric;
    return true;
  };
  for (const int preference : heaviest_first | std::views::reverse) {
    if (contains(broken, preference)) continue;
    broken.push_back(preference);
    if (!improves(broken)) broken.pop_back();
  }
  if (broken.size() < heaviest_first.size()) improves(heaviest_first);
  esp_solution = std::move(best);
}

// Whether keeping a preference may cost more than breaking it: the metric reads more than how often
// preferences are broken, such as a cost or the time.
bool prices_keeping_preferences() {
  std::vector<std::string> counts;
  for (const PrefNode& preference : gparsed.gloaded_preferences) {
    counts.push_back(violation_function(preference.pref_name));
  }
  const auto counts_breaks = [&](const LinearTerm& term) {
    return term.fl >= 0 && term.fl < size_of(dis_grelevant_fluents_name) &&
           contains(counts, dis_grelevant_fluents_name[term.fl]);
  };
  return !dis_glnf_metric.negative.empty() || !std::ranges::all_of(dis_glnf_metric.positive, counts_breaks);
}

// A step whose precondition states preferences keeps them while some plan does. Where none is found
// that way, steps may break a few of them, and one more, the lightest left, in each round that
// finds no plan, so the rounds are as many as the preferences at most. Each step still breaks only
// the preferences that it cannot keep where it is, and the plan pays in its metric for each time it
// does. Where the metric prices what keeping them takes, breaking more of them may pay.
template <class Solve>
bool solve_for_step_preferences(const dis_State& start, const std::vector<int>& stated_goals, Solve solves) {
  const bool kept = solves();
  const bool breaking_may_pay = prices_keeping_preferences();
  if (!has_preference_variants() || (kept && !breaking_may_pay)) return kept;
  if (traces_at(1)) std::printf("\nPlanning again, with steps that break the preferences of their conditions.\n");
  priority_threshold = kVariantPriority;
  const std::vector<int> heaviest_first = step_preferences_heaviest_first();
  const auto solves_breaking = [&](std::span<const int> broken) {
    allow_breaking(broken);
    if (traces_at(1)) std::printf("\nSteps may break %zu of %zu preferences.\n", broken.size(), heaviest_first.size());
    return solves();
  };
  std::vector<int> broken;
  if (!kept) {
    broken = first_to_break(heaviest_first, start, stated_goals);
    while (!solves_breaking(broken)) {
      if (broken.size() == heaviest_first.size()) return false;
      broken.push_back(lightest_unbroken(heaviest_first, broken));
    }
  }
  if (breaking_may_pay) lower_metric_by_breaking_more(heaviest_first, std::move(broken), solves_breaking);
  return true;
}

// The last resort: searches that stopped at their limit are run again with surpluses counted.
bool find_verified_plan_counting_surpluses(const dis_State& start, const std::vector<int>& targeted_goals) {
  if (traces_at(1)) std::printf("\nPlanning again, with surpluses counted where a search stops at its limit.\n");
  const ScopedValue counting(count_surpluses_past_limit, true);
  saved_dis_gflogic_goal = targeted_goals;
  return find_verified_plan(start);
}

}  // namespace

void model0() {
  const ScopedValue whole_logic_goal(saved_dis_gflogic_goal);
  const std::vector<int> stated_goals = saved_dis_gflogic_goal;
  if (Brel.durative_actions && find_duration_fluent() == kNoFluent)
    std::fputs("Missing duration information\n", stderr);
  if (Brel.timed_initial_literals) prepare_timed_search();
  if (has_preferences_or_constraints()) {
    seed_constraint_markers();
    install_state_invariants();
    add_goals_for_preferences();
  }

  if (Brel.timed_initial_literals) take_closed_goals_out_of_start();
  // The start with its markers: those of `always` constraints are goals that no operator adds.
  const dis_State start = dis_ginitial_state;
  const std::vector<int> targeted_goals = saved_dis_gflogic_goal;
  // The targets say what holds at the end; a plan that breaks a hard constraint may lack what has to
  // hold on the way.
  const auto attempt = [&](std::span<const Stage> stages) {
    StagedOutcome outcome = find_verified_plan_through_stages(start, stages, stated_goals);
    outcome.written = outcome.written && is_fit_to_write();
    return outcome;
  };
  const auto is_written = [&] {
    return is_fit_to_write() || (Brel.timed_initial_literals && find_plan_past_closed_start_facts(start)) ||
           plan_through_stage_orders(start, attempt);
  };
  // A plan that keeps every preference of the steps may be one that no schedule fits, as where it
  // waits for a literal that comes too late; one that breaks them may fit.
  const auto solves = [&] {
    saved_dis_gflogic_goal = targeted_goals;
    return (find_verified_plan(start) || find_verified_plan_giving_up_targets(start, stated_goals)) && is_written();
  };
  if (solve_for_step_preferences(start, stated_goals, solves)) return;
  if (!find_verified_plan_counting_surpluses(start, targeted_goals) || !is_written()) end_without_plan();
}

}  // namespace korvex
