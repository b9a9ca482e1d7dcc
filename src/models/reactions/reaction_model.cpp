// A few substances are chosen, and reactions make others from them. With preferences the model
// settles the choices first and then plans for the products that they allow. Large amounts, which
// defeat hill-climbing, are made by simply carrying out relaxed plans.
#include <algorithm>

#include "models/frame.h"
#include "models/models.h"
#include "models/reactions/choice_search.h"
#include "models/reactions/reachable_set.h"
#include "numfront/priority.h"
#include "numsearch/heuristic.h"
#include "numsearch/search.h"
#include "numsearch/settings.h"
#include "partition/task_reading.h"
#include "pddl/domain_queries.h"
#include "plans/joined_plan.h"
#include "support/brel.h"

namespace korvex {
namespace {

using namespace reactions;

constexpr NamePattern kMarker{"_*"};
constexpr NamePattern kProductPreference{"_P0*"};  // the others put a price on the choices
constexpr NamePattern kGroundChoose{"C?????_*"};
constexpr NamePattern kGroundChosen{"C?????_*"};
constexpr int kMaxEvaluations = 1000;
constexpr int kMaxDurativeEvaluations = 100;
constexpr SearchSettings kBriefClimb{.best_first_budget = 0, .hill_climbing_budget = 10};

bool is_marker(int fact) { return is_fact_of(kMarker, fact); }

template <class Test>
ChoiceProblem choice_problem(Test is_listed) {
  ChoiceProblem problem = {.listed = {}, .choices = open_choices(dis_ginitial_state)};
  for (const dis_ConConn& constraint : dis_gcon_conn) {
    if (is_listed(constraint)) problem.listed.push_back(&constraint);
  }
  return problem;
}

dis_State without_open_choices(dis_State state) {
  std::erase_if(state.F, is_open_choice);
  return state;
}

// Makes the choices and rules out further ones. Gives the listed markers that are now in reach.
std::vector<int> commit_to(const ChoiceProblem& problem, const Selection& selection) {
  std::vector<int> goals;
  for (int choice = 0; choice < size_of(problem.choices); ++choice) {
    if (selection.is_chosen[choice]) goals.push_back(problem.choices[choice].chosen);
  }
  solve_goals(goals);
  dis_ginitial_state = without_open_choices(dis_ginitial_state);

  const ReachableSet reachable(dis_ginitial_state);
  std::vector<int> markers;
  for (const dis_ConConn* preference : problem.listed) {
    if (reachable.has(preference->fact)) markers.push_back(preference->fact);
  }
  return markers;
}

// Takes each step of the relaxed plan for the current goals that becomes applicable. False when the
// goals hold, and when that brings no progress.
bool solve1004mt() {
  const int distance = dis_get_1P(dis_ginitial_state);
  if (distance == 0 || distance == kDeadEnd || size_of(esp_solution) >= kMaxPlanLength) return false;
  std::vector<int> steps(relax_lused_O.rbegin(), relax_lused_O.rend());
  std::erase_if(steps, [](int op) { return priority[op] < priority_threshold; });
  bool progressed = false;
  while (std::erase_if(steps, take_step) > 0) progressed = true;
  return progressed;
}

void climb_or_follow_relaxed_plans(std::span<const int> facts, std::span<const NumericCondition> bounds) {
  use_settings(kBriefClimb);
  if (solve_goals(facts, bounds)) return;
  while (solve1004mt()) {
  }
}

void solve1004sp_wrapper() {
  ChoiceProblem problem =
      choice_problem([](const dis_ConConn& each) { return is_fact_of(kProductPreference, each.fact); });
  problem.budget = size_of(dis_gcon_conn) - size_of(problem.listed);
  const Selection greedy = solve1004sp0(problem);
  const Selection best = solve1004sp(problem, without_open_choices(dis_ginitial_state), kMaxEvaluations);
  use_settings({});
  solve_incrementally(commit_to(problem, best.value > greedy.value ? greedy : best), {}, kSmallBudget);
}

void solve1004cp_wrapper() {
  ChoiceProblem problem = choice_problem([](const dis_ConConn& each) {
    return each.connective == ConKind::AtEnd || each.connective == ConKind::Sometime;
  });
  problem.budget = size_of(problem.choices);
  std::erase_if(dis_ginitial_state.F, is_marker);
  const Selection best = solve1004sp(problem, without_open_choices(dis_ginitial_state), kMaxDurativeEvaluations);
  use_settings(best_first_only(kLargeBudget));
  const std::vector<int> markers = commit_to(problem, best);
  for (size_t taken = 1; taken <= markers.size(); ++taken) {
    climb_or_follow_relaxed_plans(std::span(markers).first(taken), {});
  }
}

void solve1004mt_wrapper() {
  const std::span<const NumericCondition> goals = saved_dis_gfnumeric_goal;
  for (size_t taken = 1; taken <= goals.size(); ++taken) climb_or_follow_relaxed_plans({}, goals.first(taken));
}

// One goal at a time, each with the operators that are relevant to it alone.
void solve1004pro() {
  const Progress start = Progress::now();
  Brel.planning_technique = PlanningTechnique::BestFirst;
  use_settings(best_first_only(kSmallBudget));
  dis_red_space = true;
  const auto solve_alone = [](const int& goal) { return solve_goals({&goal, 1}, saved_dis_gfnumeric_goal); };
  if (!std::ranges::all_of(saved_dis_gflogic_goal, solve_alone)) start.restore();  // the frame plans for all
}

}  // namespace

// A choice is open while the negation of a unary six-letter predicate holds, and closed by a
// six-letter action beginning with C that adds the predicate: the model reads both by these
// marks. In a grounded domain the two names carry the substance after an underscore.
bool has_reaction_structure(const ParsedTask& task) {
  const auto adds_a_choice = [&](const PlOperator& op) {
    return std::ranges::any_of(task.gparse_predicates, [&](const Declaration& predicate) {
      return kChosen(predicate.name) && predicate.args.size() == 1 && adds(op, NamePattern{predicate.name});
    });
  };
  return std::ranges::any_of(task.gloaded_ops, [&](const PlOperator& op) {
    if (op.number_of_real_params == 0) return kGroundChoose(op.name) && adds(op, kGroundChosen);
    return kChoose(op.name) && adds_a_choice(op);
  });
}

void model1004() {
  if (Brel.durative_actions) return has_preferences_or_constraints() ? solve1004cp_wrapper() : solve1004mt_wrapper();
  return Brel.preferences ? solve1004sp_wrapper() : solve1004pro();
}

}  // namespace korvex
