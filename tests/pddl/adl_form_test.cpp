/*
 * Feeds planning text through parsing, the listing of constants and the ADL normalisation, then
 * reads the globals that these stages fill. One helper runs the stages in that order and hands
 * back the verdict of the last, so that a test can ask for success as well as for refusal. Facts
 * and effects are compared as rendered text, in which names appear in upper case.
 */
#include "pddl/adl_form.h"

#include "harness/parsed_text.h"

namespace korvex::testing {
namespace {

using ::testing::ElementsAre;

bool normalise(const std::string& domain, const std::string& problem = "") {
  parse_sections(Dialect::Numeric, domain, problem);
  build_orig_constant_list(Dialect::Numeric);
  return make_adl_domain(Dialect::Numeric);
}

TEST(AdlForm, ListsObjectsLastFirstUnderAllTheirTypes) {
  ASSERT_TRUE(normalise(R"((:types van - car car boat unknown - thing) (:constants ferry - boat)
                           (:predicates (p ?x - (either car boat unknown)) (q)) (:functions (f ?x - (either van van))))",
                        "(:objects v - van) (:init (q) (not (q)))"));
  Words pairs;
  for (const auto& [object, type] : gorig_constant_list) pairs.push_back(object + ' ' + type);
  // V is a VAN, hence a CAR and a THING, and joins each either type that lists one of these.
  // FERRY, a BOAT, stays out of EITHER~VAN~VAN.
  EXPECT_THAT(pairs, ElementsAre("V EITHER~VAN~VAN", "V EITHER~CAR~BOAT~UNKNOWN", "V THING", "V CAR", "V VAN",
                                 "FERRY EITHER~CAR~BOAT~UNKNOWN", "FERRY THING", "FERRY BOAT"));
  EXPECT_THAT(names_of(gpredicates_and_types), ElementsAre("Q", "P"));
  EXPECT_THAT(shown(gparsed.gorig_initial_facts), ElementsAre("(Q)"));
}

TEST(AdlForm, GathersEffectsUnderConditions) {
  const std::pair<const char*, const char*> cases[] = {
      {"(:action a)", "(and)"},
      {"(:action a :effect (and (when (q) (r)) (p) (and (not (s)) (increase (f) 1))))",
       "(and (when (true) (and (P) (not (S)) (+= (F) 1))) (when (Q) (and (R))))"},
      {"(:types t) (:action a :effect (forall (?x ?y - t) (p ?x)))",
       "(and (all ?X:T (all ?Y:T (when (true) (and (P ?X))))))"},
      {"(:durative-action a :duration (= ?duration 1) :condition () :effect (and (at start (and (p))) (at end (q))))",
       "(and (when (true) (and (:= (?DURATIONDURATION) 1) (P)@s (Q)@e)))"},
  };
  for (const auto& [action, effects] : cases) {
    ASSERT_TRUE(normalise(action)) << action;
    EXPECT_EQ(show(gparsed.gloaded_ops.at(0).effects), effects);
  }
}

TEST(AdlForm, RefusesNestedConditionalEffects) {
  // The second effect has a single when, but below an inner and; a when directly in the outermost
  // and is accepted above.
  for (const std::string effect : {"(when (p) (when (q) (r)))", "(and (and (when (p) (q))))"}) {
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(normalise("(:action a :effect " + effect + ")"));
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("op A has illegal effects"));
  }
}

}  // namespace
}  // namespace korvex::testing
