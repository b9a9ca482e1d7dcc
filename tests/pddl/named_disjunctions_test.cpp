// Disjunctions under universal quantifiers, which multiply out into a conjunction for each choice
// of a disjunct for every object: small ones are multiplied out as they always were, large ones
// stand for derived atoms, and either way the plan is judged against the task as written.
#include "harness/numeric_task.h"
#include "harness/run_korvex.h"
#include "numfront/integer_coding.h"
#include "pddl/adl_form.h"
#include "pddl/grounding/initial_state.h"
#include "pddl/grounding/templates.h"
#include "pddl/parser/parser.h"
#include "support/brel.h"

namespace korvex::testing {
namespace {

constexpr const char* kEveryItemDone = "(forall (?i - item) (or (ready ?i) (tagged ?i)))";

// What `finish` asks for and gives, and what the problem adds to its start and asks for.
struct Finish {
  std::string precondition = kEveryItemDone;
  std::string effect = "(finished)";
  std::string init = "";
  std::string goal = "(finished)";
};

// Cheap items can be made ready, the others tagged, but neither while they are blocked.
Task items(int count, const Finish& finish = {}) {
  std::string objects;
  std::string facts = finish.init;
  for (int i = 0; i < count; ++i) {
    objects += " i" + std::to_string(i);
    if (i % 2 == 0) facts += " (cheap i" + std::to_string(i) + ")";
  }
  return task_of(R"((:requirements :adl :typing) (:types item group)
      (:predicates (ready ?i - item) (tagged ?i - item) (finished) (cheap ?i - item) (blocked ?i - item)
                   (member ?i - item ?g - group) (open ?g - group))
      (:action make-ready :parameters (?i - item) :precondition (and (cheap ?i) (not (blocked ?i)))
       :effect (ready ?i))
      (:action tag :parameters (?i - item) :precondition (and (not (cheap ?i)) (not (blocked ?i)))
       :effect (tagged ?i))
      (:action free :parameters (?i - item) :precondition (blocked ?i) :effect (not (blocked ?i)))
      (:action open :parameters (?g - group) :effect (open ?g))
      (:action finish :parameters () :precondition )" +
                     finish.precondition + " :effect " + finish.effect + ")",
                 "(:objects" + objects + " - item g0 g1 - group) (:init" + facts + ") (:goal " + finish.goal + ")");
}

// Up to the action templates, which the numeric front end drops when it is done with them.
void build_templates(const Task& task) {
  const Workspace workspace(task);
  Brel.dis_road = true;
  load_ops_file(workspace.path("domain.pddl"), Dialect::Numeric);
  load_fct_file(workspace.path("problem.pddl"), Dialect::Numeric);
  build_orig_constant_list(Dialect::Numeric);
  ASSERT_TRUE(make_adl_domain(Dialect::Numeric));
  dis_encode_domain_in_integers();
  do_inertia_preprocessing_step_1();
  normalize_all_wffs();
  translate_negative_preconds();
  split_domain();
  build_easy_action_templates();
  build_hard_action_templates();
}

// The action templates of the operators whose names start so.
int templates_of(std::string_view prefix) {
  const auto named = [&](const Operator* op) { return op->name.starts_with(prefix); };
  return static_cast<int>(
      std::ranges::count_if(geasy_templates, [&](const EasyTemplate& easy) { return named(easy.op->op); }) +
      std::ranges::count_if(ghard_templates, [&](const PseudoAction& hard) { return named(hard.op); }));
}

struct Width {
  int items;
  int finishes;  // templates of FINISH, one for each conjunction
  int rules;
};

class ConditionWidth : public ::testing::TestWithParam<Width> {};

// 2^6 conjunctions are few enough to be kept; 2^14 are not, and 2 rules for each item take their place.
TEST_P(ConditionWidth, DecidesWhetherADisjunctionIsMultipliedOut) {
  build_templates(items(GetParam().items));

  EXPECT_EQ(templates_of("FINISH"), GetParam().finishes);
  EXPECT_EQ(templates_of("deripred"), GetParam().rules);
}

INSTANTIATE_TEST_SUITE_P(NamedDisjunctions, ConditionWidth, ::testing::Values(Width{6, 64, 0}, Width{14, 1, 28}));

struct Placement {
  const char* name;
  Finish finish;
  double steps;
};

void PrintTo(const Placement& placement, std::ostream* out) { *out << placement.name; }

class NamedDisjunction : public ::testing::TestWithParam<Placement> {};

TEST_P(NamedDisjunction, GivesAPlanForTheTaskAsWritten) {
  const Outcome outcome = solve(items(16, GetParam().finish));

  EXPECT_TRUE(IsSolved(outcome));
  EXPECT_EQ(outcome.judged("steps"), GetParam().steps);
}

std::string placement_name(const ::testing::TestParamInfo<Placement>& info) { return info.param.name; }

// Each disjunction is too wide to be multiplied out. Every plan makes all 16 items ready or tagged.
INSTANTIATE_TEST_SUITE_P(
    NamedDisjunctions, NamedDisjunction,
    ::testing::Values(
        Placement{"Precondition", {}, 17},
        Placement{"EffectCondition",
                  {.precondition = "(and)", .effect = std::string("(when ") + kEveryItemDone + " (finished))"},
                  17},
        Placement{"Goal", {.precondition = "(and)", .effect = "(and)", .goal = kEveryItemDone}, 16},
        Placement{"NegatedDisjunct",
                  {.precondition = "(forall (?i - item) (or (ready ?i) (and (tagged ?i) (not (blocked ?i)))))",
                   .init = "(blocked i1) (blocked i3)"},
                  19},
        Placement{"FreeVariable",
                  {.precondition = "(exists (?g - group) (and (open ?g) (forall (?i - item)"
                                   " (or (ready ?i) (and (tagged ?i) (not (member ?i ?g)))))))",
                   .init = "(member i1 g0)"},
                  18}),
    placement_name);

// A derived atom that held without its rule's body would let FINISH go early.
TEST(NamedDisjunctions, HoldOnlyWhereADisjunctHolds) {
  const Task task = items(16, {.init = "(blocked i5)"});
  const Task stuck = with_domain(task, "(:action free :parameters (?i - item) :precondition (blocked ?i)",
                                 "(:action free :parameters (?i - item) :precondition (and (blocked ?i) (finished))");

  EXPECT_TRUE(EndsWithoutPlan(solve(stuck), 1, "goal can be simplified to dis_FALSE"));
}

}  // namespace
}  // namespace korvex::testing
