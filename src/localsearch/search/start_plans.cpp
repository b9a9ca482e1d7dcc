/*
 * Builds the plan from which a try begins. Each of the three initialisers first resets the graph
 * to one without actions, then leaves it empty or fills it through `insert_remove_action`. The
 * filling follows the stored plan, picks actions at random, or looks for an achiever of each open
 * goal. `initialize` chooses among these by the configured method, the number of the try and
 * whether a solution exists.
 */
#include "localsearch/search/start_plans.h"

#include <cstdio>

#include "localsearch/estimates/insertion_costs.h"
#include "localsearch/names.h"
#include "localsearch/search/chance.h"
#include "localsearch/search/neighbourhood.h"
#include "localsearch/search/progress.h"
#include "localsearch/solutions/plan_actions.h"
#include "localsearch/trace/graph_dumps.h"

namespace korvex {
namespace {

// Each reachable action is drawn with odds of one in this many on each level, so 400 reachable
// pairs of action and level give about two draws.
constexpr int kRandomPlanOdds = 200;

// Once a solution exists, all tries but one in this many start from it.
constexpr int kFreshStartPeriod = 3;

void start_without_actions(const State& initial, const State& goal, int try_number) {
  if (traces_at(1)) std::printf("\n INITIALIZE: ");
  // Once there is a solution, even tries get as many levels as the stored plan and odd ones get
  // `max_level`. With a stored length of 12, try 2 starts with 12 levels.
  const bool as_long_as_solution = Brel.num_solutions > 0 && try_number % 2 == 0;
  reset_plan(initial, goal, as_long_as_solution ? Brel.stored_plan_length : Brel.max_level);
  if (!traces_at(5)) return;
  std::printf("\n After propagation Lev %d", Brel.curr_plan_length);
  print_num_levels_and_actions();
  print_temporal_plan(Brel.curr_plan_length);
}

void insert_stored_plan(int try_number) {
  if (try_number > 0) show_progress("using stored plan");
  if (traces_at(2)) std::printf("\n   ==> Insert action from stored plan in present plan\n ");
  std::vector<int> actions;
  // Only the effects are passed on. The order of the stored plan decides the levels, and its start
  // times are not used.
  for (const PlanAction& action : stored_plan) actions.push_back(action.effect);
  insert_plan(actions);
}

void keep_empty_plan(int try_number) {
  std::puts("Use empty plan method");
  if (try_number > 0) show_progress("using null plan");
  Brel.init_plan_used = StartPlan::Empty;
}

void insert_random_actions() {
  // Read once, so the range of levels stays the same whatever the insertions do to the plan
  // length.
  const int goal_level = Brel.curr_plan_length;
  for (int level = 0; level < goal_level; ++level) {
    for (int action = 0; action < size_of(gef_conn); ++action) {
      if (!is_reachable_by(action, level) || random_below(kRandomPlanOdds) != 0) continue;
      if (is_insertable(action) && has_room_for_action()) insert_remove_action(action, level, MoveKind::Insert);
    }
  }
}

void insert_one_achiever_per_goal() {
  // This list is a queue that grows while it is worked through: the open start conditions of each
  // chosen action are appended as further goals. The loop goes by index because appending can move
  // the elements.
  std::vector<Inconsistency> goals;
  for_each_fact({graph_goals}, [&](int goal) { goals.push_back({vectlevel.back(), goal}); });
  for (std::size_t next = 0; next < goals.size() && has_room_for_action(); ++next) {
    // An earlier insertion may have taken the level out of the graph, so its membership is tested
    // before the pointer is followed. Goals that have become true meanwhile are skipped too.
    if (!contains(vectlevel, goals[next].level) || goals[next].level->is_true(goals[next].position)) continue;
    const Neighbourhood moves = choose_actions(goals[next]);
    if (moves.empty()) continue;
    if (traces_at(1)) std::printf("\nInitialize initial goal:  ");
    const NeighbElement& move = moves.size() == 1 ? moves.front() : random_element(moves);
    GraphLevel* level = vectlevel[move.level];
    for_each_fact({gef_conn[move.action].pcs_start}, [&](int fact) {
      // A condition is queued only if it can be reached by the level of the action. One that is
      // first reachable on level 3 is not queued for an action on level 2, nor is one with a
      // negative first level.
      const int first_level = gft_conn[fact].level;
      if (first_level >= 0 && first_level <= move.level && !level->is_true(fact)) goals.push_back({level, fact});
    });
    insert_remove_action(move.action, move.level, move.kind);
  }
}

void trace_end() {
  if (traces_at(2)) std::printf("\n END INITIALIZE");
}

}  // namespace

void insert_plan(std::span<const int> actions) {
  Brel.init_plan_used = StartPlan::Stored;
  for (int level = 0; level < size_of(actions); ++level) {
    const int action = actions[level];
    // A skipped action leaves its level empty and the later ones keep theirs. If the second of
    // three actions is first reachable on level 2, level 1 stays empty and the third action still
    // goes to level 2.
    if (gef_conn[action].level > level) continue;
    if (traces_at(2)) {
      std::printf("\nInitialize->insert action %s  in level %d", print_op_name_string(action).c_str(), level);
    }
    insert_remove_action(action, level, MoveKind::Insert);
  }
  // What these have really broken is listed as unsupported too.
  treated_c_l.clear();
  count_inconsistencies();
}

void initialize(const State& initial, const State& goal, int try_number) {
  start_without_actions(initial, goal, try_number);
  // With a solution at hand, tries 0, 1, 3 and 4 use the stored plan, while tries 2 and 5 follow
  // the configured method.
  const bool improves_solution = Brel.num_solutions > 0 && (try_number + 1) % kFreshStartPeriod != 0;
  if (Brel.init_plan_method == StartPlan::Stored || improves_solution) {
    std::puts("Use Stored plan method");
    insert_stored_plan(try_number);
  } else if (Brel.init_plan_method == StartPlan::Empty) {
    return keep_empty_plan(try_number);
  } else {
    std::puts("Use random plan method");
    if (traces_at(1)) std::printf("\nInitialize random:  ");
    Brel.init_plan_method == StartPlan::Random ? insert_random_actions() : insert_one_achiever_per_goal();
  }
  trace_end();
}

void stored_initialize(const State& initial, const State& goal, int try_number) {
  start_without_actions(initial, goal, try_number);
  // This setting outlasts the call, so later calls of `initialize` use the stored plan as well.
  Brel.init_plan_method = StartPlan::Stored;
  insert_stored_plan(try_number);
  trace_end();
}

void null_initialize(const State& initial, const State& goal, int try_number) {
  start_without_actions(initial, goal, try_number);
  keep_empty_plan(try_number);
}

}  // namespace korvex
