// Rovers travel between waypoints, take samples and images, and report them. The goals hardly
// interact, so the model's work lies in choosing which soft goals are worth their cost.
#include <algorithm>

#include "models/frame.h"
#include "models/models.h"
#include "models/rovers/recharging.h"
#include "numsearch/settings.h"
#include "partition/task_reading.h"
#include "pddl/domain_queries.h"
#include "plans/joined_plan.h"
#include "support/brel.h"
#include "support/options.h"

namespace korvex {
namespace {

using namespace rovers;

constexpr int kWithRecharging = 1;  // the sub-class
constexpr int kMaxEvaluations = 8000;

// Fluents are numbered from the last initial value, and a problem states this one last.
constexpr int kTravelCostFluent = 0;

// Finds the sequence of soft goals whose rewards exceed the cost of travel by most.
class SoftGoalSearch {
 public:
  SoftGoalSearch() {
    for (const dis_ConConn& constraint : dis_gcon_conn) {
      if (constraint.connective != ConKind::AtEnd) continue;
      for (const int fact : dis_gef_conn[constraint.achievers.front()].PC) push_unique(candidates_, fact);
    }
  }

  std::vector<int> run() {
    const Progress start = Progress::now();
    // More than the weights of the candidates: a preference that is out of reach has no record.
    best_value_ = cost_so_far();
    use_settings(kHillClimbingOnly);
    solve1005sp(start.state);
    start.restore();
    return best_sequence_;
  }

 private:
  struct Child {
    int goal;
    double travel_cost;
    dis_State state;
  };

  // The states in which one more goal is reached, the cheapest first.
  std::vector<Child> evaluate_children(const dis_State& state) {
    std::vector<Child> children;
    for (const int goal : candidates_) {
      if (contains(sequence_, goal)) continue;
      ++evaluations_;
      dis_ginitial_state = state;
      if (!solve_goals({&goal, 1}, saved_dis_gfnumeric_goal)) continue;
      esp_solution.clear();  // goal preferences are judged on the state alone
      if (const double value = cost_so_far(); value < best_value_) {
        best_value_ = value;
        best_sequence_ = sequence_;
        best_sequence_.push_back(goal);
      }
      const std::vector<float>& values = dis_ginitial_state.f_V;
      children.push_back({goal, values.empty() ? 0 : values[kTravelCostFluent], dis_ginitial_state});
    }
    std::ranges::stable_sort(children, {}, &Child::travel_cost);
    return children;
  }

  void solve1005sp(const dis_State& state) {
    if (evaluations_ > kMaxEvaluations) return;
    for (const Child& child : evaluate_children(state)) {
      if (child.travel_cost >= best_value_) return;
      sequence_.push_back(child.goal);
      solve1005sp(child.state);
      sequence_.pop_back();
    }
  }

  std::vector<int> candidates_;
  std::vector<int> sequence_;
  std::vector<int> best_sequence_;
  double best_value_ = 0;
  int evaluations_ = 1;
};

void search_relevant_operators_best_first(int budget) {
  Brel.planning_technique = PlanningTechnique::BestFirst;
  dis_red_space = true;
  use_settings(best_first_only(budget));
}

void solve1005pro() {
  search_relevant_operators_best_first(kSmallBudget);
  const std::span<const int> goals = saved_dis_gflogic_goal;
  for (size_t taken = 1; taken <= goals.size(); ++taken) {
    if (solve_goals(goals.first(taken), saved_dis_gfnumeric_goal)) continue;
    solve_saved_goals_incrementally();
    return;
  }
}

void solve1005sp_wrapper() {
  dis_gcmd_line.optimize = true;
  const std::vector<int> sequence = SoftGoalSearch().run();
  for (size_t taken = 1; taken <= sequence.size(); ++taken) {
    const std::span<const int> goals = std::span(sequence).first(taken);
    search_relevant_operators_best_first(kSmallBudget);
    if (solve_goals(goals, saved_dis_gfnumeric_goal)) continue;
    use_settings(kHillClimbingOnly);
    solve_goals(goals, saved_dis_gfnumeric_goal);
  }
}

// Extends the plan towards each target in turn, and keeps the extensions that lower its cost.
void pursue_what_pays(const std::vector<int>& targets) {
  BestPlan best;
  best.offer_current(cost_so_far());
  for (const int target : targets) {
    if (!contains(dis_ginitial_state.F, target) && solve_goal(target)) best.offer_current(cost_so_far());
    best.progress.restore();
  }
}

// What should come before something else is tried before the goals, what should just happen after.
void solve1005qp() {
  std::vector<int> earlier;
  std::vector<int> sometime;
  for (const dis_ConConn& constraint : dis_gcon_conn) {
    if (constraint.connective == ConKind::Sometime) sometime.push_back(constraint.fact);
    if (constraint.connective != ConKind::SometimeBefore) continue;
    if (const std::optional<int> fact = first_precondition(constraint, 1)) earlier.push_back(*fact);
  }
  search_relevant_operators_best_first(kLargeBudget);
  pursue_what_pays(earlier);
  solve1005pro();
  pursue_what_pays(sometime);
}

// Some action of three parameters moves a rover from one waypoint to another.
bool has_travel(const ParsedTask& task) {
  return std::ranges::any_of(task.gloaded_ops, [&](const PlOperator& op) {
    return op.kind == OperatorKind::Action && op.number_of_real_params == 3 &&
           std::ranges::any_of(task.gparse_predicates, [&](const Declaration& predicate) {
             const NamePattern position{predicate.name};
             return predicate.args.size() == 2 && adds(op, position) && deletes(op, position);
           });
  });
}

}  // namespace

// Only the recharging rovers are read by name: their types, positions, sunlight and traversals,
// and the navigations and recharges by their first letters. The others are planned for by goals.
bool has_rover_structure(const ParsedTask& task) {
  if (Brel.domain_subclass != kWithRecharging) return has_travel(task);
  const PlOperator* navigate = find_action(task, kNavigate, 3);
  return declares(task.gparse_predicates, kPosition, {kRoverType, kWaypointType}) &&
         declares(task.gparse_predicates, kTraversal, {kRoverType, kWaypointType, kWaypointType}) && navigate &&
         adds(*navigate, kPosition) && deletes(*navigate, kPosition) &&
         declares(task.gparse_predicates, kSunlight, {kWaypointType}) && find_action(task, kRecharge, 2);
}

void model1005() {
  if (Brel.durative_actions) return solve1005mt1();
  if (!Brel.preferences) return solve1005pro();
  return Brel.constraints ? solve1005qp() : solve1005sp_wrapper();
}

}  // namespace korvex
