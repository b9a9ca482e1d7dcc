/*
 * Disturbs a consistent plan so that the search can look for a better one. `choose_random_act`
 * inserts actions that raise a maximised metric, or else removes actions picked by time or by
 * cost, whichever weighs more. Both removal variants first collect levels in a set of marks and
 * then pass it to `remove_with_neighbours`, which also takes out the actions linked to the marked
 * ones. Nothing here guarantees that an inconsistency results, so the caller has to count again.
 */
#include "localsearch/search/removal_moves.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

#include "frontend/numeric/composite_vars.h"
#include "frontend/numeric/interference.h"
#include "localsearch/estimates/insertion_costs.h"
#include "localsearch/graph/inconsistencies.h"
#include "localsearch/graph/ordering.h"
#include "localsearch/graph/timing.h"
#include "localsearch/search/chance.h"
#include "localsearch/trace/graph_dumps.h"

namespace korvex {
namespace {

constexpr int kCostMarks = 3;
constexpr int kActionsPerTimeMark = 5;
constexpr int kMaxDraws = 1000;  // a roulette may have fewer actions to hit than it wants
constexpr int kOptimisingTabuLength = 20;
constexpr int kFewMaximizingActions = 10;
constexpr int kManyMaximizingActions = 30;

// The levels whose actions are to go. Removals do not renumber levels.
using Marks = std::set<int>;

// Takes effect once at most while the length stays set, because a length other than 0 ends the
// function early.
void set_up_tabu() {
  if (count_inconsistencies() != 0 || Brel.init_tabu_length != 0) return;
  Brel.tabu_mode = kTabuPenalises;
  Brel.init_tabu_length = kOptimisingTabuLength;
}

// Gives a whole number from 0 up to one less than the rounded slots. A value below 1 counts as one
// slot and gives 0, so an empty range is never drawn from.
int spin_roulette(double slots) { return random_below(std::lround(std::clamp<double>(slots, 1, RAND_MAX))); }

void remove_action(const GraphLevel& level) {
  insert_remove_action(level.action.position, level.level, MoveKind::Remove);
}

void remove_consumers(int fact, int level) {
  for (++level; level < Brel.curr_plan_length; ++level) {
    const GraphLevel& above = *vectlevel[level];
    bool consumes = false;
    // The uses are gathered first and the action is removed after the visit, so one that needs the
    // fact at several points is removed once.
    for_each_use(above, [&](int entry, TimePoint point) { consumes |= entry == fact && point != TimePoint::End; });
    if (consumes) remove_action(above);
    if (!above.is_noop_active(fact)) return;
  }
}

void remove_suppliers(int fact, int level) {
  // Walks down from the marked level for as long as the fact is carried, removing each action on
  // the way that adds it.
  for (; level > 0 && level >= gft_conn[fact].level; --level) {
    const GraphLevel& below = *vectlevel[level - 1];
    if (below.adds_at_end(fact) || below.adds_at_start(fact)) remove_action(below);
    if (!below.is_noop_active(fact)) return;
  }
}

void remove_with_neighbours(const Marks& marks) {
  for (const int level : marks) {
    // The clean-up around an earlier mark may already have removed this action.
    if (!vectlevel[level]->has_action()) continue;
    const EfConn& action = gef_conn[vectlevel[level]->action.position];
    for_each_added_fact(action, [&](int fact) { remove_consumers(fact, level); });
    for_each_fact({action.pcs_start, action.special.pcs_overall}, [&](int fact) { remove_suppliers(fact, level); });
    // The two scans start above and below this level and do not visit it themselves, so its action
    // is left for this call.
    remove_action(*vectlevel[level]);
  }
}

// Marks the actions at which the running cost stands at `target`, and returns how many they are.
int mark_at_cost(Marks& marks, float target) {
  int count = 0;
  float sum = 0;
  for (const GraphLevel* level : vectlevel) {
    if (!level->has_action()) continue;
    sum += get_action_cost(level->action.position);
    // An action counts if it reaches or crosses the target, and so do free ones after an exact
    // hit. Costs 2, 0, 3 with target 2 mark all three, while target 3 marks only the last. A
    // target above the plan's cost marks none.
    if (sum < target) continue;
    marks.insert(level->level);
    ++count;
    if (sum > target) break;
  }
  return count;
}

void mark_repeated_actions(Marks& marks) {
  for (auto level = vectlevel.begin(); level != vectlevel.end(); ++level) {
    if (!(*level)->has_action() || marks.contains((*level)->level)) continue;
    const auto again = std::find_if(level + 1, vectlevel.end(), [&](const GraphLevel* later) {
      return later->action.position == (*level)->action.position;
    });
    // Marking both copies makes the loop skip the second one later. Of three equal actions at
    // levels 1, 4 and 7, levels 1 and 4 are marked and 7 is not.
    if (again != vectlevel.end()) marks.insert({(*level)->level, (*again)->level});
  }
}

// The action that the level's waits for the longest, if any.
const GraphLevel* critical_predecessor(const GraphLevel& level) {
  const double duration = level.action.duration;
  FactSupport latest = {.time = 0};
  for_each_use(level, [&](int entry, TimePoint point) {
    if (is_numeric_entry(entry)) return;
    FactSupport support = fact_support(entry, level.level);
    // A condition at the end may be met one duration later than a condition at the start. Support
    // at 12 for an action of length 5 thus counts as 7, which makes it comparable with the others.
    if (point == TimePoint::End) support.time -= duration;
    if (support.time >= latest.time) latest = support;
  });
  for (const auto& [earlier, kind] : level.action.predecessors) {
    const double time = earliest_start_after(earlier->action, kind, duration);
    if (time > latest.time || (time == latest.time && kind != Ordering::BothEnds)) latest = {time, earlier};
  }
  return latest.producer;
}

// Walks round and round the critical path that ends at `last`, and marks where random spans of time end.
void mark_on_critical_path(Marks& marks, const GraphLevel& last, double makespan, int wanted) {
  const double unit = Brel.min_action_time > 0 ? Brel.min_action_time : 1;
  const GraphLevel* here = &last;
  const auto step_back = [&] {
    const GraphLevel* earlier = critical_predecessor(*here);
    // Gives the action that was current and moves on to its predecessor, or back to `last` when it
    // waits for nothing.
    return std::exchange(here, earlier ? earlier : &last);
  };
  double horizon = makespan;
  for (int draws = 0; draws < kMaxDraws; ++draws) {
    double span = unit * spin_roulette(horizon / unit);
    const GraphLevel* hit = step_back();
    // The span is used up action by action: 6 against durations 4 and 3 ends in the second. The
    // step bound stops the walk when the durations are too small to use it up.
    for (int steps = 0; (span -= hit->action.duration) > 0 && steps < Brel.num_actions; ++steps) hit = step_back();
    marks.insert(hit->level);
    // The set is shared by the calls for all last actions, and the test follows the insertion, so
    // each call makes at least one draw even if `wanted` is 0.
    if (size_of(marks) >= wanted) return;
    horizon = hit->action.start > 0 ? hit->action.start : makespan;
  }
}

void choose_random_act_time() {
  set_up_tabu();
  if (!Brel.temporal) compress_plan();
  double makespan = 0;
  std::vector<const GraphLevel*> last_actions;
  for_each_fact({graph_goals}, [&](int goal) {
    const auto [time, producer] = fact_support(goal, Brel.curr_plan_length);
    // Only producers of the goals that are reached last are kept. A later time empties the list,
    // and an equal one adds to it.
    if (!producer || time < makespan) return;
    if (time > makespan) last_actions.clear();
    makespan = time;
    last_actions.push_back(producer);
  });
  Marks marks;
  for (const GraphLevel* last : last_actions) {
    // With 40 actions and two last actions, 40 / 5 / 2 asks for 4 marks. An empty list skips the
    // loop and with it the division.
    mark_on_critical_path(marks, *last, makespan, Brel.num_actions / kActionsPerTimeMark / size_of(last_actions));
  }
  remove_with_neighbours(marks);
}

void choose_maximizing_actions() {
  if (goptimization_exp == -1) return;
  // Worked out at the first call that gets here and kept for the rest of the run.
  static const std::vector<int> actions = actions_that_raise(gcomp_var[goptimization_exp].first_op);
  if (actions.empty()) {
    std::puts("\nWarning: there are no maximizing actions.\n");
    return;
  }
  const int count = size_of(actions);
  if (traces_at(1)) std::printf("\n\n----- Start inizialization: Insert Action for maximize plan quality");
  // A third of the actions, held between 10 and 30 but no more than there are: 60 give 20, 6 give
  // 6 and 300 give 30.
  int insertions = std::min(count, std::clamp(count / 3, kFewMaximizingActions, kManyMaximizingActions));
  for (; insertions > 0 && has_room_for_action(); --insertions) {
    insert_remove_action(random_element(actions), Brel.curr_plan_length, MoveKind::Insert);
  }
  if (traces_at(1)) std::printf("\n\n----- End Inizialization -----");
}

}  // namespace

void choose_random_act() {
  if (traces_at(2)) std::printf("\n\n^^^^CHOOSE_RANDOM_ACT: Remove some action to make inconsitence");
  if (traces_at(3)) print_actions_in_subgraph();
  if (Brel.maximize) {
    choose_maximizing_actions();
  } else if (Brel.curr_weight_time >= Brel.curr_weight_cost) {
    choose_random_act_time();
  } else {
    choose_random_act_cost();
  }
  if (traces_at(3)) print_actions_in_subgraph();
  if (traces_at(2)) std::printf("\n^^^^END CHOOSE_RANDOM_ACT");
}

void choose_random_act_cost() {
  set_up_tabu();
  if (Brel.num_actions == 0) return;
  Marks marks;
  for (int hits = 0, draws = 0; hits < kCostMarks && draws < kMaxDraws; ++draws) {
    // Hits on a level that is already marked count again, so the loop can end with fewer distinct
    // marks than hits.
    hits += mark_at_cost(marks, static_cast<float>(spin_roulette(Brel.best_cost)));
  }
  mark_repeated_actions(marks);
  remove_with_neighbours(marks);
}

}  // namespace korvex
