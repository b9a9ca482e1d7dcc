#include "localsearch/estimates/move_costs.h"

#include "localsearch/graph/plan_changes.h"
#include "localsearch/graph_tasks.h"

namespace korvex::testing {
namespace {

// The cart can be loaded at once on the quay, or at the far shed, which is three walks away.
const Task kQuay = {R"((define (domain quay) (:requirements :typing :strips)
  (:types cart)
  (:predicates (at-quay ?c - cart) (loaded ?c - cart) (far1 ?c - cart) (far2 ?c - cart) (far3 ?c - cart))
  (:action load-the-cart-at-the-quay :parameters (?c - cart) :precondition (at-quay ?c) :effect (loaded ?c))
  (:action walk-out-to-the-first-shed :parameters (?c - cart) :precondition (at-quay ?c) :effect (far1 ?c))
  (:action walk-on-to-the-second-shed :parameters (?c - cart) :precondition (far1 ?c) :effect (far2 ?c))
  (:action walk-on-to-the-third-shed :parameters (?c - cart) :precondition (far2 ?c) :effect (far3 ?c))
  (:action load-the-cart-at-the-third-shed :parameters (?c - cart) :precondition (far3 ?c) :effect (loaded ?c))))",
                    "(define (problem one) (:domain quay) (:objects ada - cart) (:init (at-quay ada))"
                    " (:goal (loaded ada)))"};

class Removal : public ::testing::TestWithParam<int> {};

// Loading at the shed cannot come as early, so it is no way to make up for the loading on the quay.
TEST_P(Removal, IsDearWhenNoOtherAchieverCanComeInTime) {
  load_action_graph(Workspace(kQuay));
  Brel.heuristic = GetParam();
  prepare_evaluations();
  const int loading = action_named("(LOAD-THE-CART-AT-THE-QUAY ADA)");
  insert_remove_action(loading, 0, MoveKind::Insert);
  NeighbElement removal = {.action = loading, .level = 0, .kind = MoveKind::Remove};
  evaluate_moves({&removal, 1});
  EXPECT_GE(removal.cost.weight, 1);
}

INSTANTIATE_TEST_SUITE_P(ByHeuristic, Removal, ::testing::Values(4, 5, 6));

}  // namespace
}  // namespace korvex::testing
