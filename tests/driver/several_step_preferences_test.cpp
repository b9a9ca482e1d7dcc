// Several preferences in the condition of one step, each of whose facts may be held from the start,
// had at a price, or never had. A step breaks only those that no plan keeps, and the plan breaks
// one that it could keep only where that costs less than keeping it. The checker prices every plan;
// the written metric is the least that the row allows, which is worked out by hand.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

// How the fact of a preference may be had, and what it costs to keep or to break it.
enum class Way {
  Held,   // from the start, so every step keeps it; breaking it would cost 7
  Cheap,  // one step of cost 1 gives it; breaking it costs 10 each time
  Dear,   // one step of cost 10 gives it; breaking it costs 1 each time
  Never,  // nothing gives it; breaking it costs 5 each time
};

enum class Moment { Instant, AtStart, OverAll, AtEnd };

struct Fact {
  const char* fact;
  const char* preference;
};

constexpr Fact kFacts[] = {
    {"umbrella", "dry"}, {"coat", "warm"}, {"hat", "calm"}, {"scarf", "snug"}, {"boots", "shod"}};

struct Preferences {
  std::vector<Way> ways;
  Moment moment = Moment::Instant;
  int walks = 1;
  bool metric = true;
};

int breaking_weight(Way way) {
  switch (way) {
    case Way::Held: return 7;
    case Way::Cheap: return 10;
    case Way::Dear: return 1;
    case Way::Never: return 5;
  }
  return 0;
}

// Each walk breaks a preference that it does not keep; a fact once had stays.
int least_metric(const Preferences& row) {
  int least = 0;
  for (const Way way : row.ways) {
    if (way == Way::Cheap) least += 1;
    if (way == Way::Dear) least += std::min(10, row.walks);
    if (way == Way::Never) least += breaking_weight(way) * row.walks;
  }
  return least;
}

std::string condition(const Preferences& row) {
  std::string text;
  for (std::size_t index = 0; index < row.ways.size(); ++index) {
    const std::string fact = "(" + std::string(kFacts[index].fact) + ")";
    const char* moments[] = {"", "at start", "over all", "at end"};
    const std::string timed = row.moment == Moment::Instant
                                  ? fact
                                  : "(" + std::string(moments[static_cast<int>(row.moment)]) + " " + fact + ")";
    text += " (preference " + std::string(kFacts[index].preference) + " " + timed + ")";
  }
  return text;
}

std::string getters(const Preferences& row) {
  std::string text;
  for (std::size_t index = 0; index < row.ways.size(); ++index) {
    if (row.ways[index] != Way::Cheap && row.ways[index] != Way::Dear) continue;
    const std::string fact = kFacts[index].fact;
    const std::string cost = row.ways[index] == Way::Cheap ? "1" : "10";
    text += row.moment == Moment::Instant
                ? "\n (:action get-" + fact + " :parameters () :precondition (and) :effect (and (" + fact +
                      ") (increase (total-cost) " + cost + ")))"
                : "\n (:durative-action get-" + fact +
                      " :parameters () :duration (= ?duration 1) :condition (and)"
                      " :effect (and (at end (" +
                      fact + ")) (at end (increase (total-cost) " + cost + "))))";
  }
  return text;
}

std::string walk(const Preferences& row) {
  if (row.moment == Moment::Instant) {
    return "(:action walk :parameters (?a ?b - spot) :precondition (and (me-at ?a) (link ?a ?b)" + condition(row) +
           ") :effect (and (me-at ?b) (not (me-at ?a))))";
  }
  return "(:durative-action walk :parameters (?a ?b - spot) :duration (= ?duration 3)"
         " :condition (and (at start (me-at ?a)) (over all (link ?a ?b))" +
         condition(row) + ") :effect (and (at start (not (me-at ?a))) (at end (me-at ?b))))";
}

std::string metric(const Preferences& row) {
  if (!row.metric) return "";
  std::string sum = "(total-cost)";
  for (std::size_t index = 0; index < row.ways.size(); ++index) {
    sum +=
        " (* " + std::to_string(breaking_weight(row.ways[index])) + " (is-violated " + kFacts[index].preference + "))";
  }
  return "(:metric minimize (+ " + sum + "))";
}

Task walks_in_the_rain(const Preferences& row) {
  std::string facts;
  std::string held;
  for (std::size_t index = 0; index < row.ways.size(); ++index) {
    facts += " (" + std::string(kFacts[index].fact) + ")";
    if (row.ways[index] == Way::Held) held += " (" + std::string(kFacts[index].fact) + ")";
  }
  const std::string durative = row.moment == Moment::Instant ? "" : " :durative-actions";
  const bool one_walk = row.walks == 1;
  return {"(define (domain rain) (:requirements :typing :fluents :preferences" + durative +
              ") (:types spot)\n"
              " (:predicates (me-at ?s - spot) (link ?a ?b - spot)" +
              facts + ") (:functions (total-cost))\n " + walk(row) + getters(row) + ")",
          "(define (problem rain-1) (:domain rain) (:objects " +
              std::string(one_walk ? "home meadow" : "home a b meadow") + " - spot)\n (:init (me-at home) " +
              (one_walk ? "(link home meadow)" : "(link home a) (link a b) (link b meadow)") + held +
              " (= (total-cost) 0))\n (:goal (me-at meadow)) " + metric(row) + ")"};
}

std::string row_title(const Preferences& row) {
  const char* ways[] = {"Held", "Cheap", "Dear", "Never"};
  const char* moments[] = {"Instant", "AtStart", "OverAll", "AtEnd"};
  std::string title;
  for (const Way way : row.ways) title += ways[static_cast<int>(way)];
  title += std::string("_") + moments[static_cast<int>(row.moment)];
  if (row.walks > 1) title += "_ThreeWalks";
  if (!row.metric) title += "_WithoutMetric";
  return title;
}

void PrintTo(const Preferences& row, std::ostream* out) { *out << row_title(row); }

class SeveralStepPreferences : public ::testing::TestWithParam<Preferences> {};

TEST_P(SeveralStepPreferences, BreakOnlyWhatPays) {
  const Outcome outcome = solve(walks_in_the_rain(GetParam()));
  ASSERT_TRUE(IsSolved(outcome));
  if (GetParam().metric) {
    EXPECT_EQ(outcome.judged("metric"), least_metric(GetParam())) << outcome.verdict;
  }
}

constexpr Way kWays[] = {Way::Held, Way::Cheap, Way::Dear, Way::Never};
constexpr Moment kMoments[] = {Moment::Instant, Moment::AtStart, Moment::OverAll, Moment::AtEnd};

std::vector<Preferences> one_preference() {
  std::vector<Preferences> rows;
  for (const Way way : kWays) {
    for (const Moment moment : kMoments) {
      for (const int walks : {1, 3}) rows.push_back({{way}, moment, walks});
    }
  }
  return rows;
}

std::vector<Preferences> two_preferences() {
  std::vector<Preferences> rows;
  for (const Way first : kWays) {
    for (const Way second : kWays) rows.push_back({{first, second}});
  }
  for (const Moment moment : kMoments) {
    rows.push_back({{Way::Cheap, Way::Never}, moment, 3});
    rows.push_back({{Way::Never, Way::Dear}, moment, 3});
  }
  return rows;
}

std::vector<Preferences> three_preferences() {
  std::vector<Preferences> rows;
  for (const Moment moment : kMoments) {
    for (const std::vector<Way>& ways : std::vector<std::vector<Way>>{{Way::Never, Way::Cheap, Way::Dear},
                                                                      {Way::Held, Way::Never, Way::Never},
                                                                      {Way::Cheap, Way::Cheap, Way::Never},
                                                                      {Way::Dear, Way::Never, Way::Cheap}}) {
      rows.push_back({ways, moment});
    }
  }
  rows.push_back({{Way::Never, Way::Never, Way::Never}, Moment::Instant, 3});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(One, SeveralStepPreferences, ::testing::ValuesIn(one_preference()),
                         [](const auto& info) { return row_title(info.param); });
INSTANTIATE_TEST_SUITE_P(Two, SeveralStepPreferences, ::testing::ValuesIn(two_preferences()),
                         [](const auto& info) { return row_title(info.param); });
INSTANTIATE_TEST_SUITE_P(Three, SeveralStepPreferences, ::testing::ValuesIn(three_preferences()),
                         [](const auto& info) { return row_title(info.param); });

// Without a metric nothing is priced, and every plan is as good as another.
INSTANTIATE_TEST_SUITE_P(WithoutMetric, SeveralStepPreferences,
                         ::testing::Values(Preferences{{Way::Never}, Moment::Instant, 1, false},
                                           Preferences{{Way::Cheap, Way::Never}, Moment::Instant, 3, false},
                                           Preferences{{Way::Cheap, Way::Never}, Moment::OverAll, 1, false},
                                           Preferences{{Way::Never, Way::Dear, Way::Held}, Moment::AtEnd, 1, false},
                                           Preferences{
                                               {Way::Never, Way::Never, Way::Cheap}, Moment::AtStart, 3, false}),
                         [](const auto& info) { return row_title(info.param); });

// Up to four preferences of one action are broken in any combination; past that, one alone or all,
// so that a step breaks the one that no plan keeps and keeps the others.
INSTANTIATE_TEST_SUITE_P(
    BelowAtAndPastTheLimit, SeveralStepPreferences,
    ::testing::Values(Preferences{{Way::Cheap, Way::Never, Way::Dear}},
                      Preferences{{Way::Cheap, Way::Never, Way::Dear, Way::Never}},
                      Preferences{{Way::Cheap, Way::Never, Way::Dear, Way::Never}, Moment::OverAll},
                      Preferences{{Way::Cheap, Way::Never, Way::Cheap, Way::Held, Way::Cheap}},
                      Preferences{{Way::Held, Way::Cheap, Way::Cheap, Way::Cheap, Way::Never}, Moment::AtEnd}),
    [](const auto& info) { return row_title(info.param); });

// Past the limit, a step that cannot keep two of its preferences breaks them all, and one that
// would rather break a dear preference along with the one that no plan keeps pays for keeping it.
TEST(SeveralStepPreferences, PastTheLimitBreaksOneAloneOrAll) {
  const Outcome two_never = solve(walks_in_the_rain({{Way::Cheap, Way::Never, Way::Never, Way::Held, Way::Dear}}));
  ASSERT_TRUE(IsSolved(two_never));
  EXPECT_LE(two_never.judged("metric"), 10 + 5 + 5 + 1) << two_never.verdict;
  const Outcome dear = solve(walks_in_the_rain({{Way::Cheap, Way::Never, Way::Cheap, Way::Held, Way::Dear}}));
  ASSERT_TRUE(IsSolved(dear));
  EXPECT_LE(dear.judged("metric"), 1 + 5 + 1 + 10) << dear.verdict;
}

}  // namespace
}  // namespace korvex::testing
