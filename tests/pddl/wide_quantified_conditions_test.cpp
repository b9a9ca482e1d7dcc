// Quantified disjunctions where naming them under a universal quantifier does not reach: under
// another disjunction, in an effect condition or the goal, several in one disjunction, an
// existential inside a universal, one universal inside another, a negated existential. Multiplied out for 12 objects,
// such a condition takes seconds by the dozen and gigabytes; named, the task is grounded at once, and the plan is
// judged against the task as written. Then one quantified `or` in each place where an action or a
// task can hold it, beside parameters that only the effects name.
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <random>

#include "harness/classified.h"
#include "harness/numeric_task.h"
#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

#ifdef __SANITIZE_ADDRESS__
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

constexpr rlim_t kMostBytes = rlim_t{200'000} * 1024;  // of each program that the test starts
constexpr double kMostSeconds = kUnderAddressSanitizer ? 20 : 2;

// The address space of the test and of every program that it starts, until the end of the scope.
// The address sanitizer reserves far more address space than any cap allows, so there is none.
class MemoryCap {
 public:
  explicit MemoryCap(rlim_t bytes) {
    getrlimit(RLIMIT_AS, &saved_);
    if (kUnderAddressSanitizer) return;
    const rlimit capped{bytes, saved_.rlim_max};
    setrlimit(RLIMIT_AS, &capped);
  }
  ~MemoryCap() { setrlimit(RLIMIT_AS, &saved_); }
  MemoryCap(const MemoryCap&) = delete;
  MemoryCap& operator=(const MemoryCap&) = delete;

 private:
  rlimit saved_{};
};

// What `work` needs, what its effect `marked` needs, and what the goal asks for beside `done`.
// Every fact can be made and cleared.
struct Shape {
  std::string precondition = "(and)";
  std::string condition = "(and)";
  std::string goal = "(marked)";
};

// The actions that make and clear each of red, blue, lit and warm.
std::string setters() {
  std::string setters;
  for (const auto& [predicate, args] : {std::pair{"red", "?a ?b"}, {"blue", "?a ?b"}, {"lit", "?a"}, {"warm", "?a"}}) {
    const std::string atom = std::string("(") + predicate + " " + args + ")";
    const std::string params = std::string(":parameters (") + args + " - t)";
    setters += std::string("(:action make-") + predicate + " " + params + " :effect " + atom + ")\n";
    setters += std::string("(:action clear-") + predicate + " " + params + " :effect (not " + atom + "))\n";
  }
  return setters;
}

Task shaped_task(const Shape& shape, int objects, const std::string& init = "") {
  std::string names;
  for (int object = 1; object < objects; ++object) names += " c" + std::to_string(object);
  return task_of(
      "(:requirements :adl :typing) (:types t) (:constants c0 - t)\n"
      "(:predicates (red ?a ?b - t) (blue ?a ?b - t) (lit ?a - t) (warm ?a - t) (done) (marked))\n" +
          setters() + "(:action work :parameters (?x0 ?x1 - t) :precondition " + shape.precondition +
          "\n :effect (and (done) (when " + shape.condition + " (marked))))",
      "(:objects" + names + " - t) (:init" + init + ") (:goal (and (done) " + shape.goal + "))");
}

// Random conditions in the shapes above, over the parameters ?x0 and ?x1. The draws are the
// generator's raw numbers, which every library gives alike.
class ConditionMaker {
 public:
  explicit ConditionMaker(std::uint32_t seed) : random_(seed) {}

  // A conjunction of `count` disjunctions of three parts each.
  std::string conjunction(int count) {
    std::string text = "(and";
    for (int i = 0; i < count; ++i) text += " " + disjunction();
    return text + ")";
  }

 private:
  int draw(int below) { return static_cast<int>(random_() % static_cast<std::uint32_t>(below)); }

  std::string atom(const std::vector<std::string>& vars) {
    const auto pick = [&] { return vars[draw(static_cast<int>(vars.size()))]; };
    switch (draw(4)) {
      case 0: return "(red " + pick() + " " + pick() + ")";
      case 1: return "(blue " + pick() + " " + pick() + ")";
      case 2: return "(lit " + pick() + ")";
      default: return "(warm " + pick() + ")";
    }
  }

  std::string literal(const std::vector<std::string>& vars) {
    return draw(4) == 0 ? "(not " + atom(vars) + ")" : atom(vars);
  }

  std::string quantified() {
    const std::vector<std::string> vars{"?x0", "?x1", "?v"};
    switch (draw(4)) {
      case 0: return "(exists (?v - t) " + atom(vars) + ")";
      case 1: return "(forall (?v - t) (or " + atom(vars) + " (exists (?w - t) " + atom({"?v", "?w", "?x0"}) + ")))";
      default: return "(forall (?v - t) (or " + atom(vars) + " " + atom(vars) + "))";
    }
  }

  std::string disjunction() {
    const std::vector<std::string> params{"?x0", "?x1"};
    std::string text = "(or";
    for (int part = 0; part < 3; ++part) {
      const int kind = draw(10);
      if (kind < 4) {
        text += " " + literal(params);
      } else if (kind < 8) {
        text += " " + quantified();
      } else if (kind < 9) {
        text += " (or " + literal(params) + " " + literal(params) + ")";
      } else {
        text += " (not (= " + params[draw(2)] + " c0))";
      }
    }
    return text + ")";
  }

  std::mt19937 random_;
};

// A precondition in the shape that first showed the cost, in this domain's names, with more
// quantified disjunctions beside it.
const char* kUnderADisjunction =
    "(and (or (red ?x0 ?x0) (forall (?v - t) (or (blue ?v ?v) (lit ?x1))) (not (= ?x1 c0)))"
    " (or (exists (?v - t) (red ?x0 ?x0)) (or (blue ?x0 ?x0) (red ?x0 ?x0)) (exists (?v - t) (lit ?x1)))"
    " (or (warm ?x1) (forall (?v - t) (or (lit ?v) (red ?v ?x0))))"
    " (or (warm ?x0) (forall (?v - t) (or (blue ?x1 ?v) (warm ?v))))"
    " (or (lit ?x0) (forall (?v - t) (or (red ?x1 ?v) (blue ?v ?x0))))"
    " (or (lit ?x1) (forall (?v - t) (or (red ?v ?v) (blue ?x0 ?v)))))";

// An effect condition of that shape, beside the precondition above.
const std::string kEffectCondition =
    std::string("(and (forall (?v - t) (or (red ?v ?x0) (red ?x0 ?x0))) ") + kUnderADisjunction + ")";

const char* kSeveralQuantifiedParts =
    "(and (or (forall (?v - t) (or (lit ?v) (red ?x0 ?v))) (forall (?v - t) (or (warm ?v) (blue ?v ?x1)))"
    " (forall (?v - t) (or (lit ?v) (blue ?x0 ?v))))"
    " (or (red ?x1 ?x1) (forall (?v - t) (or (blue ?v ?v) (warm ?v)))))";

const char* kExistsInsideForall =
    "(and (forall (?v - t) (or (lit ?v) (exists (?w - t) (red ?v ?w)))) (or (warm ?x0) (blue ?x0 ?x1)))";

// No object both lit and red beside ?x0: a universal of a disjunction, once the negation is inside.
const char* kNegatedExistential =
    "(and (not (exists (?v - t) (and (lit ?v) (red ?v ?x0))))"
    " (or (warm ?x1) (forall (?v - t) (or (blue ?x1 ?v) (warm ?v))))"
    " (or (lit ?x0) (forall (?v - t) (or (red ?x1 ?v) (blue ?v ?x0))))"
    " (or (warm ?x0) (forall (?v - t) (or (lit ?v) (red ?v ?x1)))))";

const char* kGoal =
    "(and (marked) (or (forall (?v - t) (or (lit ?v) (red c0 ?v))) (forall (?v - t) (or (warm ?v) (blue ?v c0))))"
    " (or (red c0 c0) (forall (?v - t) (or (blue ?v ?v) (warm ?v)))))";

const char* kNestedForall = "(forall (?v - t) (or (warm ?v) (forall (?w - t) (or (red ?v ?w) (blue ?w ?x0)))))";

struct Row {
  const char* name;
  Shape shape;
  int objects;
  std::string init = "";
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class WideQuantifiedCondition : public ::testing::TestWithParam<Row> {};

// No class of the first road reads such a domain, so it takes the general road, which closes
// states under the rules of the named parts.
TEST_P(WideQuantifiedCondition, IsGroundedQuicklyAndPlannedForAsWritten) {
  const MemoryCap cap(kMostBytes);
  Outcome outcome;

  EXPECT_TRUE(
      IsSolvedAs(DomainClass::General, shaped_task(GetParam().shape, GetParam().objects, GetParam().init), &outcome));
  EXPECT_LT(outcome.cpu_seconds, kMostSeconds);
}

const Shape kRandom{.precondition = ConditionMaker(26).conjunction(6), .condition = ConditionMaker(10).conjunction(3)};

// Three objects are few enough to be multiplied out, as they always were; twelve are not. A start
// without facts makes the plan build what the named parts stand for; `(lit c5)` and `(warm c2)`
// leave a choice to it.
INSTANTIATE_TEST_SUITE_P(
    NamedDisjunctions, WideQuantifiedCondition,
    ::testing::Values(Row{"UnderADisjunction", {.precondition = kUnderADisjunction}, 12},
                      Row{"UnderADisjunctionSmall", {.precondition = kUnderADisjunction}, 3},
                      Row{"EffectCondition", {.condition = kEffectCondition}, 12, " (lit c5)"},
                      Row{"EffectConditionSmall", {.condition = kEffectCondition}, 3},
                      Row{"SeveralQuantifiedParts", {.precondition = kSeveralQuantifiedParts}, 12, " (warm c2)"},
                      Row{"SeveralQuantifiedPartsSmall", {.precondition = kSeveralQuantifiedParts}, 3},
                      Row{"ExistsInsideForall", {.precondition = kExistsInsideForall}, 12},
                      Row{"ExistsInsideForallSmall", {.precondition = kExistsInsideForall}, 3},
                      Row{"NegatedExistential",
                          {.precondition = kNegatedExistential},
                          12,
                          " (lit c1) (red c1 c2) (lit c3) (red c3 c3)"},
                      Row{"NegatedExistentialSmall", {.precondition = kNegatedExistential}, 3, " (lit c1) (red c1 c2)"},
                      Row{"Goal", {.goal = kGoal}, 12}, Row{"GoalSmall", {.goal = kGoal}, 3},
                      Row{"NestedForall", {.precondition = kNestedForall, .condition = kNestedForall}, 12},
                      Row{"NestedForallSmall", {.precondition = kNestedForall, .condition = kNestedForall}, 3},
                      Row{"Random", kRandom, 12, " (red c1 c2) (lit c3) (blue c4 c4) (warm c5)"},
                      Row{"RandomSmall", kRandom, 3, " (red c1 c2) (lit c0)"}),
    row_name);

// 2^12 conjunctions are few enough for one binding, but not for each of 144: one WORK is left for
// each binding.
TEST(NamedDisjunctions, CountEveryBindingOfTheirOperator) {
  ground_numeric(shaped_task({.precondition = "(forall (?v - t) (or (blue ?x0 ?v) (red ?v ?x1)))"}, 12));

  EXPECT_EQ(std::ranges::count_if(all_op_names(), [](const std::string& name) { return name.starts_with("WORK "); }),
            144);
}

// The quantified `or` of one action, wherever it stands. Grounding copies an action for every
// binding of its parameters, those that only its effects name as well, so the naming that keeps it
// small has to count them all; 2^12 conjunctions, over 12 objects, are as many as a condition keeps
// for one binding.
enum class Place { Precondition, AtStart, OverAll, EffectCondition, Goal, DerivedBody };

struct Placed {
  Place place;
  int objects;
  int params;
  int unread;  // of the parameters, those that the condition leaves to the effects
};

std::string placed_name(const ::testing::TestParamInfo<Placed>& info) {
  static constexpr std::array kPlaces{"Precondition", "AtStart", "OverAll", "EffectCondition", "Goal", "DerivedBody"};
  const Placed& row = info.param;
  return std::string(kPlaces[static_cast<int>(row.place)]) + std::to_string(row.objects) + "Objects" +
         std::to_string(row.params) + "Params" + std::to_string(row.unread) + "Unread";
}

// The `or` asks of each object ?v that it is not red beside ?x0, or that ?x0 is blue beside it;
// the other parameters that it reads are lit or warm. The row picks the argument orders and the
// atoms, so that the rows differ in more than their sizes.
std::string placed_condition(const Placed& row, const std::vector<std::string>& args) {
  std::mt19937 random(static_cast<std::uint32_t>(row.objects * 100 + row.params * 10 + row.unread));
  const auto pair = [&](const std::string& one, const std::string& other) {
    return random() % 2 == 0 ? one + " " + other : other + " " + one;
  };
  std::string condition =
      "(and (forall (?v - t) (or (not (red " + pair("?v", args[0]) + ")) (blue " + pair(args[0], "?v") + ")))";
  for (int param = 1; param < row.params - row.unread; ++param) {
    condition += std::string(random() % 2 == 0 ? " (lit " : " (warm ") + args[param] + ")";
  }
  return condition + ")";
}

Task placed_task(const Placed& row) {
  std::vector<std::string> params;
  std::string declared;
  std::string marks;
  for (int param = 0; param < row.params; ++param) {
    params.push_back("?x" + std::to_string(param));
    declared += " " + params.back();
    marks += " (marked " + params.back() + ")";
  }
  const std::string condition = placed_condition(row, params);
  const std::string head = "(:action work :parameters (" + declared + " - t)";
  const std::string durative = "(:durative-action work :parameters (" + declared + " - t) :duration (= ?duration 1)";
  const std::string effect = " :effect (and (done)" + marks + ")";
  std::string action;
  std::string goal = "(and (done) (marked c1))";
  switch (row.place) {
    case Place::Precondition: action = head + " :precondition " + condition + effect; break;
    case Place::AtStart:
    case Place::OverAll:
      action = durative + " :condition (" + (row.place == Place::AtStart ? "at start " : "over all ") + condition +
               ") :effect (at end (and (done)" + marks + "))";
      break;
    case Place::EffectCondition:
      action = head + " :effect (and (done) (when " + condition + " (and" + marks + ")))";
      break;
    case Place::Goal: {
      std::vector<std::string> objects;
      for (int param = 0; param < row.params; ++param) objects.push_back("c" + std::to_string(param + 1));
      action = head + effect;
      goal = "(and (done) " + placed_condition(row, objects) + ")";
      break;
    }
    case Place::DerivedBody:
      action = "(:derived (ready" + declared + " - t) " + condition + ")\n" + head + " :precondition (ready" +
               declared + ")" + effect;
      break;
  }
  std::string objects;
  for (int object = 1; object < row.objects; ++object) objects += " c" + std::to_string(object);
  return task_of(
      "(:requirements :adl :typing :derived-predicates :durative-actions) (:types t) (:constants c0 - t)\n"
      "(:predicates (red ?a ?b - t) (blue ?a ?b - t) (lit ?a - t) (warm ?a - t) (done) (marked ?a - t)"
      " (ready" +
          declared + " - t))\n" + setters() + action + ")",
      "(:objects" + objects + " - t) (:init (red c1 c0) (red c0 c1) (red c2 c1) (blue c1 c2)) (:goal " + goal + ")");
}

class QuantifiedOr : public ::testing::TestWithParam<Placed> {};

TEST_P(QuantifiedOr, IsGroundedQuicklyWhereverItStands) {
  const MemoryCap cap(kMostBytes);
  const Outcome outcome = solve(placed_task(GetParam()));

  EXPECT_TRUE(IsSolved(outcome));
  EXPECT_LT(outcome.cpu_seconds, kMostSeconds);
}

// Below, at and above 12 objects; every parameter read, and up to three left to the effects.
std::vector<Placed> placed_rows() {
  std::vector<Placed> rows;
  for (const Place place :
       {Place::Precondition, Place::AtStart, Place::OverAll, Place::EffectCondition, Place::Goal, Place::DerivedBody}) {
    for (const int objects : {8, 12, 13, 16}) {
      for (const auto [params, unread] : {std::pair{1, 0}, {2, 1}, {3, 2}, {4, 3}, {3, 0}}) {
        rows.push_back({place, objects, params, unread});
      }
    }
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(NamedDisjunctions, QuantifiedOr, ::testing::ValuesIn(placed_rows()), placed_name);

// The condition of `work` after its start asks of each object ?v that it is not red beside ?x0, or that ?x0 is
// blue beside it; c1 is red beside every object, and only `paint`, which nothing lets run, makes a fact blue.
// So the start decides the disjunct for ?v = c1: it gives it by adding (blue ?x0 c1) or deleting (red c1 ?x0),
// changes only what the condition does not read, or takes it away by deleting (blue ?x0 c1), where c1 is red
// beside ?x0, or not. A start that gives it is seen to give the named atom through the rules; one that takes
// it away is seen to leave no rule to derive it over all. At end, another step might give the fact back, so
// such a condition stays multiplied out, where the search sees that each conjunction is undone by the start.
enum class StartDoes {
  AddsWhatItReads,
  DeletesWhatItReadsNegated,
  ChangesWhatItDoesNotRead,
  TakesWhatItReads,
  TakesWhatNoneNeeds,
};

struct StartRow {
  StartDoes start;
  bool over_all;  // or at end
  int objects;
  int steps;
};

std::string start_row_name(const ::testing::TestParamInfo<StartRow>& info) {
  static constexpr std::array kStarts{"Adds", "Deletes", "Unread", "TakesAway", "TakesAwayUnneeded"};
  const StartRow& row = info.param;
  return std::string(kStarts[static_cast<int>(row.start)]) + (row.over_all ? "OverAll" : "AtEnd") +
         std::to_string(row.objects) + "Objects" + std::to_string(row.steps) + "Steps";
}

// c1 red beside all but the objects that the goal asks `work` for.
std::string unneeded_reds(const StartRow& row) {
  std::string reds;
  for (int object = row.steps; object < row.objects; ++object) reds += " (red c1 c" + std::to_string(object) + ")";
  return reds;
}

Task started_task(const StartRow& row) {
  std::string objects;
  std::string init = " (red c1 c0)";
  std::string blues = " (blue c0 c1)";
  std::string goal;
  for (int object = 1; object < row.objects; ++object) {
    objects += " c" + std::to_string(object);
    init += " (red c1 c" + std::to_string(object) + ")";
    blues += " (blue c" + std::to_string(object) + " c1)";
  }
  for (int step = 0; step < row.steps; ++step) goal += " (done c" + std::to_string(step) + ")";
  std::string start;
  switch (row.start) {
    case StartDoes::AddsWhatItReads: start = "(blue ?x0 c1)"; break;
    case StartDoes::DeletesWhatItReadsNegated: start = "(not (red c1 ?x0))"; break;
    case StartDoes::ChangesWhatItDoesNotRead: start = "(lit ?x0)", init += blues; break;
    case StartDoes::TakesWhatItReads: start = "(not (blue ?x0 c1))", init += blues; break;
    case StartDoes::TakesWhatNoneNeeds: start = "(not (blue ?x0 c1))", init = unneeded_reds(row) + blues; break;
  }
  return task_of(
      "(:requirements :adl :typing :durative-actions) (:types t) (:constants c0 - t)"
      " (:predicates (red ?a ?b - t) (blue ?a ?b - t) (lit ?a - t) (warm ?a - t) (done ?a - t))"
      " (:action make-red :parameters (?a ?b - t) :effect (red ?a ?b))"
      " (:action paint :parameters (?a ?b - t) :precondition (warm ?a) :effect (blue ?a ?b))"
      " (:durative-action work :parameters (?x0 - t) :duration (= ?duration 1)"
      "  :condition (" +
          std::string(row.over_all ? "over all" : "at end") +
          " (forall (?v - t) (or (not (red ?v ?x0)) (blue ?x0 ?v))))"
          "  :effect (and (at start " +
          start + ") (at end (done ?x0))))",
      "(:objects" + objects + " - t) (:init" + init + ") (:goal (and" + goal + "))");
}

class StartOfItsAction : public ::testing::TestWithParam<StartRow> {};

// Right after a start that takes the disjunct away the condition fails, so no plan exists: over all, grounding
// proves it; at end, another step might give the fact back, and the search finds none.
TEST_P(StartOfItsAction, DecidesAQuantifiedConditionAfterIt) {
  const StartRow& row = GetParam();
  const MemoryCap cap(kMostBytes);
  const Outcome outcome = solve(started_task(row));

  if (row.start != StartDoes::TakesWhatItReads) {
    EXPECT_TRUE(IsSolved(outcome));
    // Neither step touches what the other's condition reads, named or not.
    EXPECT_LT(outcome.judged("makespan").value_or(row.steps), 2) << "the steps run one after the other";
  } else if (row.over_all) {
    EXPECT_TRUE(EndsWithoutPlan(outcome, 1, "No plan will solve it"));
  } else {
    EXPECT_TRUE(EndsWithoutPlan(outcome, 0, "No plan found."));
  }
  EXPECT_LT(outcome.cpu_seconds, kMostSeconds);
}

// Below, at and above 2^12 conjunctions for one binding. An at-end condition that a start takes away stays
// multiplied out and grows so, 2^objects conjunctions: 14 objects already near the memory cap, 16 reach a
// gigabyte.
std::vector<StartRow> start_rows() {
  std::vector<StartRow> rows;
  for (const StartDoes start :
       {StartDoes::AddsWhatItReads, StartDoes::DeletesWhatItReadsNegated, StartDoes::ChangesWhatItDoesNotRead,
        StartDoes::TakesWhatItReads, StartDoes::TakesWhatNoneNeeds}) {
    const bool takes = start == StartDoes::TakesWhatItReads || start == StartDoes::TakesWhatNoneNeeds;
    for (const bool over_all : {true, false}) {
      for (const int objects : takes && !over_all ? std::vector{8, 12, 13} : std::vector{8, 12, 13, 14, 16}) {
        for (const int steps : {1, 2}) rows.push_back({start, over_all, objects, steps});
      }
    }
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(NamedDisjunctions, StartOfItsAction, ::testing::ValuesIn(start_rows()), start_row_name);

double least_seconds(const Task& task) {
  constexpr int kRuns = 3;
  double least = std::numeric_limits<double>::infinity();
  for (int run = 0; run < kRuns; ++run) least = std::min(least, solve(task).cpu_seconds);
  return least;
}

// At twice the objects, a task grows with the bindings of its action: 4 times for two parameters, 16
// times for four. Multiplied out, a condition over 12 objects would grow 2^6 times as well. The least
// of a few runs keeps out a busy moment, and the floor the start of a run.
TEST(NamedDisjunctions, GrowWithTheBindingsAlone) {
  constexpr double kMostGrowth = 32;
  constexpr double kStartSeconds = 0.02;
  for (const auto& [small, large] :
       {std::pair{Placed{Place::Precondition, 6, 2, 1}, Placed{Place::Precondition, 12, 2, 1}},
        {Placed{Place::Precondition, 8, 4, 3}, Placed{Place::Precondition, 16, 4, 3}}}) {
    EXPECT_LT(least_seconds(placed_task(large)),
              kMostGrowth * std::max(least_seconds(placed_task(small)), kStartSeconds))
        << large.objects << " objects, " << large.params << " parameters";
  }
}

}  // namespace
}  // namespace korvex::testing
