/*
 * Prices plans for small lamp and crate tasks to see how trajectory constraints are judged. A test
 * grounds its task once, then walks one or more plans from `S0`, logging each step in the global
 * `traj_plan` while the state follows. The constraint check then judges the walk, and the metric
 * tells how much was violated. The markers are seeded after the grounding and before the first
 * walk.
 */
#include "constraints/trajectory.h"

#include "constraints/constraint_compiler.h"
#include "constraints/constraint_table.h"
#include "harness/numeric_task.h"
#include "numsearch/successor.h"
#include "support/brel.h"
#include "support/containers.h"

namespace korvex::testing {
namespace {

void ground(const Task& task) {
  ground_numeric(task);
  seed_constraint_markers();
}

// The metric after these steps, or nothing when a hard constraint is violated.
std::optional<double> price_of(const Words& steps) {
  // The log is global, so the steps of an earlier call would count as part of this plan.
  traj_plan.clear();
  dis_State state = S0;
  for (const std::string& step : steps) {
    const int op = op_named(step);
    traj_plan.push_back({op});
    // The copy is the source, since `state` itself is overwritten with the result.
    EXPECT_TRUE(dis_result_to_dest(state, dis_State(state), op)) << step;
  }
  return dis_check_constraints(state) ? std::optional(dis_metric_value(state)) : std::nullopt;
}

// Lamp D has no switch.
Task lamps(const std::string& constraints, const std::string& metric = "minimize (is-violated p)") {
  // Since `up` asks for a switch and only c starts lit, `(on d)` can never come true.
  return {R"((define (domain lamps) (:requirements :adl :constraints :preferences) (:types lamp)
               (:predicates (on ?l - lamp) (switch ?l - lamp))
               (:action up :parameters (?l - lamp) :precondition (and (switch ?l) (not (on ?l))) :effect (on ?l))
               (:action down :parameters (?l - lamp) :precondition (on ?l) :effect (not (on ?l)))))",
          "(define (problem show) (:domain lamps) (:objects a b c d - lamp)"
          "(:init (on c) (switch a) (switch b) (switch c)) (:goal (on a))"
          "(:constraints (and " +
              constraints + ")) (:metric " + metric + "))"};
}

struct Case {
  const char* body;
  Words satisfying;
  Words violating;
};

class Modal : public ::testing::TestWithParam<Case> {};

TEST_P(Modal, TellsSatisfyingFromViolatingTrajectories) {
  ground(lamps(std::string("(preference p ") + GetParam().body + ")"));
  // Both plans run on one grounding, the violating one first, so a violation left behind by it
  // would spoil the second price.
  EXPECT_EQ(price_of(GetParam().violating), 1) << GetParam().body;
  EXPECT_EQ(price_of(GetParam().satisfying), 0) << GetParam().body;
}

// Step k is at time k, and the initial state counts too: c is lit from the start, so `DOWN C, UP
// C` lights it a second time against `at-most-once`, and the empty plan breaks `sometime-after`.
// For `within 1`, `UP B` alone comes at 1, but after `UP A` it comes at 2, too late. `hold-during
// 0 2` leaves out its end, so c may go out at 2 but not at 1.
INSTANTIATE_TEST_SUITE_P(
    Trajectory, Modal,
    ::testing::Values(Case{"(at end (on b))", {"UP B"}, {"UP B", "DOWN B"}},
                      Case{"(always (on c))", {"UP A"}, {"DOWN C", "UP C"}},
                      Case{"(sometime (on b))", {"UP B", "DOWN B"}, {}},
                      Case{"(within 1 (on b))", {"UP B"}, {"UP A", "UP B"}},
                      Case{"(at-most-once (on c))", {"UP A", "DOWN C"}, {"DOWN C", "UP C"}},
                      Case{"(sometime-after (on c) (on b))", {"DOWN C", "UP B", "DOWN B"}, {}},
                      Case{"(sometime-before (on b) (on a))", {"UP A", "UP B"}, {"UP B", "UP A"}},
                      Case{"(always-within 2 (on a) (on b))", {"UP B", "UP A"}, {"UP A", "DOWN C", "UP C", "UP B"}},
                      Case{"(hold-during 0 2 (on c))", {"UP A", "DOWN C"}, {"DOWN C", "UP C"}},
                      Case{"(hold-after 1 (on b))", {"UP B"}, {"UP A", "UP B"}}));

TEST(Trajectory, CountsGroundingsThatCanNeverHoldAndKeepsHardOnesApart) {
  ground(
      lamps("(forall (?l - lamp) (preference p (sometime (on ?l)))) (preference constraints (sometime (on b)))"
            "(preference unpriced (sometime (on b))) (always (on c))",
            "maximize (- 100 (+ (* 2 (is-violated p)) (* 10 (is-violated constraints))))"));
  // Lamps b and d are never lit and the preference named `constraints` is broken, without being
  // taken for the hard `always`: 100 - (2 * 2 + 10) = 86, negated because the metric is maximized.
  // With b lit as well only d counts, which gives 100 - 2.
  EXPECT_EQ(price_of({"UP A"}), -86);
  EXPECT_EQ(price_of({"UP A", "UP B"}), -98);
  EXPECT_EQ(price_of({"DOWN C", "UP C"}), std::nullopt);
}

TEST(Trajectory, RejectsEveryPlanUnderAnUnreachableHardConstraint) {
  ground(lamps("(preference p (sometime (on b))) (sometime (on d))"));
  // The preference is kept, so the refusal comes from `(sometime (on d))` alone.
  EXPECT_EQ(price_of({"UP B"}), std::nullopt);
}

// Lamp c is lit and b dark from the start, so the obligation exists before any step.
TEST(Trajectory, SeedsTheMarkerOfAnObligationThatIsStillOpen) {
  ground(lamps("(preference p (sometime-after (on c) (on b)))"));
  const dis_ConConn& record = dis_gcon_conn.at(0);
  EXPECT_TRUE(contains(dis_ginitial_state.F, record.fact));
  EXPECT_TRUE(is_applicable(S0, record.first_achievers().front()));
  EXPECT_FALSE(is_applicable(S0, record.second_achievers().front()));
  EXPECT_TRUE(dis_gef_conn[record.second_achievers().front()].A.empty());
}

TEST(Trajectory, PricesIncompatibleNeighboursOfEveryStateOnce) {
  ground({R"((define (domain yard) (:requirements :adl :constraints :preferences) (:types crate area)
               (:predicates (on ?c - crate ?a - area) (connected ?a ?b - area) (compatible ?c ?d - crate))
               (:action put :parameters (?c - crate ?a - area) :precondition (not (on ?c ?a)) :effect (on ?c ?a))
               (:action take :parameters (?c - crate ?a - area) :precondition (on ?c ?a) :effect (not (on ?c ?a)))))",
          R"((define (problem two) (:domain yard) (:objects c d - crate x y - area)
               (:init (on c x) (connected x y) (compatible c c)) (:goal (on d y))
               (:constraints (forall (?c ?d - crate ?a ?b - area) (preference p3a
                 (always (imply (and (on ?c ?a) (on ?d ?b) (connected ?a ?b)) (compatible ?c ?d))))))))"});
  // The task is too small to be recognised, so what the compiler does for that class is done here.
  Brel.domain_class = DomainClass::Storage;
  compatible_weight = 3;
  // Crate c then lies on both x and y, but it is compatible with itself.
  EXPECT_EQ(price_of({"PUT C Y"}), 0);
  // With c on x, having d on y is incompatible after the first and again after the third step, yet
  // the weight of 3 is charged once.
  EXPECT_EQ(price_of({"PUT D Y", "TAKE D Y", "PUT D Y", "TAKE D Y"}), 3);
}

}  // namespace
}  // namespace korvex::testing
