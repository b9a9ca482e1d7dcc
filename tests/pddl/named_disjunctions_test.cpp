// Disjunctions under universal quantifiers, which multiply out into a conjunction for each choice
// of a disjunct for every object: small ones are multiplied out as they always were, large ones
// stand for derived atoms, and either way the plan is judged against the task as written.
#include "harness/numeric_task.h"
#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

constexpr const char* kEveryItemDone = "(forall (?i - item) (or (ready ?i) (tagged ?i)))";

// What `finish` asks for and gives, and what the problem adds to its start and asks for.
struct Finish {
  std::string precondition = kEveryItemDone;
  std::string effect = "(finished)";
  std::string init = "";
  std::string goal = "(finished)";
  int groups = 2;
};

// Cheap items can be made ready, the others tagged, but neither while they are blocked.
Task items(int count, const Finish& finish = {}) {
  std::string objects;
  std::string groups;
  std::string facts = finish.init;
  for (int g = 0; g < finish.groups; ++g) groups += " g" + std::to_string(g);
  for (int i = 0; i < count; ++i) {
    objects += " i" + std::to_string(i);
    if (i % 2 == 0) facts += " (cheap i" + std::to_string(i) + ")";
  }
  return task_of(
      R"((:requirements :adl :typing) (:types item group)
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
      "(:objects" + objects + " - item" + groups + " - group) (:init" + facts + ") (:goal " + finish.goal + ")");
}

int count_named(std::string_view prefix) {
  return static_cast<int>(
      std::ranges::count_if(all_op_names(), [&](const std::string& name) { return name.starts_with(prefix); }));
}

struct Width {
  int items;
  int finishes;  // ground operators named FINISH, one for each conjunction
  int rules;
  Finish finish = {};
};

class ConditionWidth : public ::testing::TestWithParam<Width> {};

// 2^6 conjunctions are few enough to be kept, and the 8 of the cheap items can be reached; 2^14 are
// not, and a rule for each way of reaching a disjunct takes their place.
TEST_P(ConditionWidth, DecidesWhetherADisjunctionIsMultipliedOut) {
  // Every item can be tagged, so that each conjunction can be reached.
  ground_numeric(with_domain(items(GetParam().items, GetParam().finish), "(and (not (cheap ?i)) (not (blocked ?i)))",
                             "(not (blocked ?i))"));

  EXPECT_EQ(count_named("FINISH"), GetParam().finishes);
  EXPECT_EQ(count_named("deripred"), GetParam().rules);
}

// A conjunction of 300 atoms and a choice of 300 groups multiplies out into 300 conjunctions, but
// 90000 literals, so a rule for each group takes their place.
constexpr const char* kAnyGroupOpen = "(exists (?g - group) (open ?g))";

INSTANTIATE_TEST_SUITE_P(NamedDisjunctions, ConditionWidth,
                         ::testing::Values(Width{6, 8, 0}, Width{14, 1, 21},
                                           Width{
                                               300,
                                               1,
                                               300,
                                               {.precondition = std::string("(and (forall (?i - item) (tagged ?i)) ") +
                                                                kAnyGroupOpen + ")",
                                                .groups = 300}}));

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
                  18},
        Placement{"WideConjunction",
                  {.precondition = std::string("(and ") + kAnyGroupOpen + " " + kEveryItemDone + ")", .groups = 300},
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
