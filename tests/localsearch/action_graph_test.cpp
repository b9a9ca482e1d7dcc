/*
 * Makes random and chosen changes to the action graph and compares what it keeps up to date with
 * the same things worked out afresh. Replay runs the plan on plain counters and values, and
 * retime_plan gives fresh times; both must agree with the graph after each random move. Plans that
 * break no condition also go to the independent checker. The state lies in globals such as
 * vectlevel, gef_conn, Brel and unsup_fact, so load_action_graph has to come before anything else
 * in a test.
 */
#include "localsearch/graph/action_graph.h"

#include <random>
#include <set>

#include "frontend/numeric/composite_vars.h"
#include "graph_tasks.h"
#include "localsearch/graph/inconsistencies.h"
#include "localsearch/graph/plan_changes.h"
#include "localsearch/graph/queries.h"
#include "localsearch/graph/timing.h"
#include "localsearch/names.h"
#include "localsearch/trace/graph_checks.h"

namespace korvex::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Entries = std::multiset<std::pair<int, int>>;  // level and position

// Keeps duplicates, while Replay gathers its entries in sets, so a condition that the graph lists
// twice makes the comparison fail.
Entries entries_of(const std::vector<Inconsistency>& list) {
  Entries entries;
  for (const Inconsistency& entry : list) entries.emplace(entry.level->level, entry.position);
  return entries;
}

// Operands are read from `before`, so the effects of one time point happen at once: with tolls 0
// and purse 3, a swap gives tolls 3 and purse 0. The target is read from `after`, so two increases
// of one variable add up.
std::vector<float> after_effects(const std::vector<int>& adds, std::vector<float> before) {
  std::vector<float> after = before;
  for (const int entry : adds) {
    // A numeric entry is the negated number of a composite variable; other entries are facts.
    if (!is_numeric_entry(entry)) continue;
    const CompositeNumVar& effect = gcomp_var[-entry];
    after[effect.first_op] = apply_num_op(effect.op, after[effect.first_op], eval_comp_var(effect.second_op, before));
  }
  return after;
}

// Runs the plan from the initial state on counters and leaf values, without the graph's rows.
struct Replay {
  std::vector<int> supporters = std::vector<int>(gft_conn.size());
  std::vector<float> values = ginitial_state.V;
  std::set<std::pair<int, int>> false_facts;
  std::set<std::pair<int, int>> false_comparisons;

  // `provided` holds what the action itself adds at its start, which may serve its later
  // conditions: flooding lights the lamp that it needs over all.
  void require(int level, const std::vector<int>& conditions, const std::vector<int>& provided = {}) {
    for (const int entry : conditions) {
      if (is_numeric_entry(entry)) {
        if (eval_comp_var(-entry, values) == 0) false_comparisons.emplace(level, -entry);
      } else if (supporters[entry] == 0 && !contains(provided, entry)) {
        false_facts.emplace(level, entry);
      }
    }
  }

  // The order matters for the values: the start conditions see those from before the action, the
  // others those after its start effects. Motoring with 2 units of fuel passes the start
  // condition, but the 0 left then breaks the one over all. The supporters change only after all
  // conditions have been looked at.
  void apply(int level, int effect) {
    const EfConn& action = gef_conn[effect];
    require(level, action.pcs_start);
    values = after_effects(action.special.adds_start, values);
    require(level, action.special.pcs_overall, action.special.adds_start);
    require(level, action.special.pcs_end, action.special.adds_start);
    values = after_effects(action.adds_end, values);

    // Deletions and additions follow in the order of time, so a fact deleted at the start and
    // added at the end stays true. An addition at the end counts on top of a fact that was true
    // already, one at the start does not.
    for_each_bit(EF_FT_mutex[effect], [&](int fact) { supporters[fact] = 0; });
    for_each_fact({action.special.dels_start}, [&](int fact) { supporters[fact] = 0; });
    for_each_fact({action.special.adds_start}, [&](int fact) { supporters[fact] = 1; });
    for_each_fact({action.dels_end}, [&](int fact) { supporters[fact] = 0; });
    for_each_fact({action.adds_end}, [&](int fact) { ++supporters[fact]; });
  }
};

void expect_graph_matches_replay() {
  Replay replay;
  for (const int fact : ginitial_state.F) replay.supporters[fact] = 1;
  for (const GraphLevel* level : vectlevel) {
    for (int fact = 0; fact < size_of(gft_conn); ++fact) {
      ASSERT_EQ(count_supporters(fact, level->level), replay.supporters[fact]) << print_ft_name_string(fact);
      // Compared first, then cut to 1: a fact that persists is one supporter on the next level,
      // however many it had. Without this, three writings in a row would count 3.
      replay.supporters[fact] = std::min(replay.supporters[fact], 1);
    }
    if (level->has_action()) replay.apply(level->level, level->action.position);
  }
  // The goals count as conditions of the level on which the plan ends.
  replay.require(Brel.curr_plan_length, ggoal_state.F);
  ASSERT_EQ(entries_of(unsup_fact), Entries(replay.false_facts.begin(), replay.false_facts.end()));
  ASSERT_EQ(entries_of(unsup_num_fact), Entries(replay.false_comparisons.begin(), replay.false_comparisons.end()));
  for (const Inconsistency& threat : treated_c_l) ASSERT_TRUE(threat.level->blocks(threat.position));

  ::testing::internal::CaptureStdout();
  // The report is collected before the assertion, since a failed one returns at once and would
  // leave the capture open for the next call.
  const int faults = check_plan(Brel.curr_plan_length);
  const std::string report = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(faults, 0) << report;
}

// Start and duration alternate in plan order, and Pointwise also demands equal lengths, so a
// missing or misplaced step fails as well.
void expect_times_match_retiming() {
  std::vector<double> kept;
  for (const GraphLevel* level : vectlevel) {
    if (level->has_action()) kept.insert(kept.end(), {level->action.start, level->action.duration});
  }
  std::vector<double> fresh;
  for (const PlanStep& step : retime_plan()) fresh.insert(fresh.end(), {step.time, step.duration});
  ASSERT_THAT(kept, ::testing::Pointwise(::testing::DoubleNear(1e-4), fresh));
}

std::string plan_text() {
  std::string text;
  int rank = 0;
  for (const PlanStep& step : retime_plan()) {
    // Each step is moved 0.001 further than the one before it, so a step that begins just when its
    // supplier ends comes strictly after it: 0, 0, 11 become 0.001, 0.002, 11.003.
    text += std::to_string(step.time + 0.001 * ++rank) + ": " + print_op_name_string(step.op) + " [" +
            std::to_string(step.duration) + "]\n";
  }
  return text;
}

std::vector<std::string> plan_names() {
  std::vector<std::string> names;
  for (const GraphLevel* level : vectlevel) {
    if (level->has_action()) names.push_back(print_op_name_string(level->action.position));
  }
  return names;
}

void insert(std::string_view name, int level) { insert_remove_action(action_named(name), level, MoveKind::Insert); }

// The level must hold an action.
void remove_at(int level) { insert_remove_action(vectlevel[level]->action.position, level, MoveKind::Remove); }

struct NamedTask {
  const char* name;
  Task (*make)();
};

// Draws from a fixed seed, so a failing sequence of moves comes back on every run.
class RandomMoves : public ::testing::TestWithParam<NamedTask> {
 protected:
  void SetUp() override {
    load_action_graph(workspace_);
    Brel.temporal = true;
  }

  int draw(int count) { return static_cast<int>(random_() % count); }

  // Returns the level that the action has got.
  int insert_at_random() {
    const int action = draw(size_of(gef_conn));
    const int lowest = std::max(gef_conn[action].level, 0);
    // The action may end up on another level than the one asked for, so the hook notes where it
    // went. The member is static because the lambda captures nothing.
    graph_hooks.action_inserted = [](const GraphLevel& level) { inserted_at_ = level.level; };
    insert_remove_action(action, lowest + draw(size_of(vectlevel) - lowest), MoveKind::Insert);
    return inserted_at_;
  }

  Workspace workspace_{GetParam().make()};
  std::mt19937 random_{7};
  static inline int inserted_at_ = 0;
};

TEST_P(RandomMoves, KeepTruthNeedsValuesAndTimesExact) {
  for (int attempt = 0; attempt < 12; ++attempt) {
    reset_plan(ginitial_state, ggoal_state, Brel.max_level);
    num_try = attempt % 2 == 0 ? 1 : 2;  // only later steps remove the actions that have lost their purpose
    for (int move = 0; move < 60; ++move) {
      const int level = draw(size_of(vectlevel));
      // Two out of three hits on an action remove it; every other draw inserts, so plans both grow
      // and shrink.
      if (vectlevel[level]->has_action() && draw(3) != 0) {
        remove_at(level);
      } else {
        insert_at_random();
      }
      // A fatal failure inside a helper ends only the helper; the macro passes it on and stops the
      // test.
      ASSERT_NO_FATAL_FAILURE(expect_graph_matches_replay()) << plan_text();
      ASSERT_NO_FATAL_FAILURE(expect_times_match_retiming()) << plan_text();
      ASSERT_EQ(Brel.num_actions, size_of(plan_names()));
    }
  }
}

// Grows plans by the insertions that break no condition. Few reach the goal, so the judge gets none.
TEST_P(RandomMoves, GiveValidSchedulesWheneverAllConditionsHold) {
  const std::string problem = GetParam().make().problem;
  // Changes only what the checker reads. The graph was loaded with the real goals, which is why
  // is_below_goals leaves out the last level.
  workspace_.write("problem.pddl", problem.substr(0, problem.find("(:goal")) + "(:goal (and)))");
  const auto is_below_goals = [](const Inconsistency& entry) { return entry.level != vectlevel.back(); };
  // A third copy is taken out again, or actions that are always possible would fill the plan.
  const auto is_overused = [](int level) {
    return std::ranges::count(plan_names(), print_op_name_string(vectlevel[level]->action.position)) > 2;
  };
  for (int attempt = 0; attempt < 10; ++attempt) {
    reset_plan(ginitial_state, ggoal_state, Brel.max_level);
    for (int move = 0; move < 300; ++move) {
      const int level = insert_at_random();
      // The plan broke no condition before this insertion, so taking back the new action is enough
      // to restore that.
      if (is_overused(level) || std::ranges::any_of(unsup_fact, is_below_goals) ||
          std::ranges::any_of(unsup_num_fact, is_below_goals)) {
        remove_at(level);
      }
    }
    // Keeps the judgement from being passed on plans that are nearly empty.
    ASSERT_GT(Brel.num_actions, 4);
    workspace_.write("plan.txt", plan_text());
    ASSERT_THAT(workspace_.judge("plan.txt"), ::testing::StartsWith("valid")) << plan_text();
  }
}

INSTANTIATE_TEST_SUITE_P(Canal, RandomMoves,
                         ::testing::Values(NamedTask{"Strips", strips_canal}, NamedTask{"Durative", durative_canal},
                                           NamedTask{"Numeric", numeric_canal}),
                         [](const auto& test) { return test.param.name; });

void insert_passage_of_ada() {
  // Each insertion lengthens the plan, so the end is read anew for every action.
  for (const char* name : {"(ENTER-THE-LOCK-CHAMBER ADA)", "(FLOOD-THE-LOCK-CHAMBER ADA)",
                           "(LEAVE-THE-LOCK-CHAMBER ADA)", "(WRITE-IT-INTO-THE-LOGBOOK BEA)"}) {
    insert(name, Brel.curr_plan_length);
  }
}

TEST(ActionGraph, ListsAThreatAndRelistsWhatTheSearchDropped) {
  load_action_graph(Workspace(strips_canal()));
  insert_passage_of_ada();
  EXPECT_EQ(count_inconsistencies(), 0);

  const int level = Brel.curr_plan_length;
  insert("(DRIFT-BACK-OVER-THE-WEIR ADA)", level);
  const int above_ada = fact_named("(ABOVE ADA)");
  // The threat is listed at the level of the drifting action, the goal that it spoils one level
  // higher.
  EXPECT_EQ(entries_of(treated_c_l), (Entries{{level, above_ada}}));
  unsup_fact.clear();
  check_num_prec();
  EXPECT_EQ(entries_of(unsup_fact), (Entries{{level + 1, above_ada}}));

  remove_at(level);
  EXPECT_EQ(count_inconsistencies(), 0);
}

TEST(ActionGraph, ARemovalTakesAlongTheActionsThatServedOnlyIt) {
  load_action_graph(Workspace(strips_canal()));
  insert_passage_of_ada();
  num_try = 2;
  // The passage takes the last four levels, so this is Ada's leaving. Entering and flooding served
  // only that, while the logbook entry serves a goal.
  remove_at(Brel.curr_plan_length - 2);
  EXPECT_THAT(plan_names(), ElementsAre("(WRITE-IT-INTO-THE-LOGBOOK BEA)"));
}

TEST(ActionGraph, OverlapsActionsAndPassesAPostponementOn) {
  load_action_graph(Workspace(durative_canal()));
  insert("(WRITE-IT-INTO-THE-LOGBOOK ADA)", Brel.curr_plan_length);
  insert_passage_of_ada();
  const auto starts = [](const Postponement& postpone) {
    std::vector<double> times;
    for (const PlanStep& step : retime_plan(postpone)) times.push_back(step.time);
    return times;
  };
  // The first entry keeps the keeper busy until 11, so the flooding waits for him although Ada is
  // inside at 3. It ends at 18.25, when leaving and the second entry can begin together.
  EXPECT_THAT(starts(nullptr), ElementsAre(0, 0, 11, 18.25, 18.25));
  // Entering at 20 ends at 23, and the flooding after it at 30.25. The first entry does not depend
  // on it and stays at 0.
  EXPECT_THAT(starts([](const PlanStep& step, int rank) { return rank == 1 ? 20 : step.time; }),
              ElementsAre(0, 20, 23, 30.25, 30.25));
}

TEST(ActionGraph, AFullGraphMakesRoomByDroppingEmptyLevels) {
  load_action_graph(Workspace(strips_canal()));
  // Three levels short of the limit, four insertions fit only if empty levels go.
  reset_plan(ginitial_state, ggoal_state, kMaxLevels - 3);
  ASSERT_TRUE(has_room_for_action());
  insert_passage_of_ada();
  EXPECT_EQ(Brel.curr_plan_length, Brel.max_level + 4);
  EXPECT_THAT(unsup_fact, IsEmpty());
  expect_graph_matches_replay();

  Brel.max_level = kMaxLevels - 1;
  reset_plan(ginitial_state, ggoal_state, Brel.max_level);
  EXPECT_FALSE(has_room_for_action());
}

}  // namespace
}  // namespace korvex::testing
