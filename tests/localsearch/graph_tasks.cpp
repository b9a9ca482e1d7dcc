/*
 * Puts the canal tasks together from shared predicates and a shared problem, and loads such a task
 * into this process. Each style supplies its own actions, and the numeric one also fluents and a
 * further goal. load_action_graph fills the global tables of facts and actions, which fact_named
 * and action_named then search by printed name, so it has to run before them.
 */
#include "graph_tasks.h"

#include "driver/classification.h"
#include "driver/roads.h"
#include "localsearch/graph/action_graph.h"
#include "localsearch/names.h"
#include "support/options.h"

namespace korvex::testing {
namespace {

// The chamber, its water and the keeper take no argument: there is one of each, and the barges
// compete for them.
constexpr const char* kPredicates = R"(
  (:types barge)
  (:predicates (below ?b - barge) (inside ?b - barge) (above ?b - barge) (logged ?b - barge)
               (vacant) (low) (high) (lamp) (keeper-free)))";

std::string domain(const std::string& requirements, const std::string& body) {
  return "(define (domain canal) (:requirements :typing " + requirements + ")" + kPredicates + body + ")";
}

// Only Ada has to get above the lock, while Bea merely has to be logged, so Bea's own passage is a
// detour. `numeric_goal` lands inside the conjunction.
std::string problem(const std::string& fluents = "", const std::string& numeric_goal = "") {
  return "(define (problem two) (:domain canal) (:objects ada bea - barge)"
         " (:init (below ada) (below bea) (vacant) (low) (keeper-free) " +
         fluents + ") (:goal (and (above ada) (logged bea) " + numeric_goal + ")))";
}

// Compares whole names with their case and brackets. A name that is not found fails the test but
// does not stop it: the caller goes on with number 0.
int number_named(std::string_view name, int count, std::string (*name_of)(int)) {
  for (int number = 0; number < count; ++number) {
    if (name_of(number) == name) return number;
  }
  ADD_FAILURE() << "nothing is named " << name;
  return 0;
}

}  // namespace

// Leaving frees the chamber but keeps the water high, so a second barge needs a draining first,
// and that needs a barge above. The logbook action deletes and adds the same fact, which stays
// true because additions win.
Task strips_canal() {
  return {domain(":strips", R"(
    (:action enter-the-lock-chamber :parameters (?b - barge)
      :precondition (and (below ?b) (vacant) (low)) :effect (and (inside ?b) (not (below ?b)) (not (vacant))))
    (:action flood-the-lock-chamber :parameters (?b - barge)
      :precondition (and (inside ?b) (low)) :effect (and (high) (not (low))))
    (:action leave-the-lock-chamber :parameters (?b - barge)
      :precondition (and (inside ?b) (high)) :effect (and (above ?b) (vacant) (not (inside ?b))))
    (:action drain-the-lock-chamber :parameters (?b - barge)
      :precondition (and (above ?b) (high)) :effect (and (low) (not (high))))
    (:action drift-back-over-the-weir :parameters (?b - barge)
      :precondition (above ?b) :effect (and (below ?b) (not (above ?b)) (not (logged ?b))))
    (:action write-it-into-the-logbook :parameters (?b - barge)
      :precondition (keeper-free) :effect (and (logged ?b) (not (keeper-free)) (keeper-free))))"),
          problem()};
}

// The lamp burns only while the flooding lasts, which therefore has to supply its own condition.
// Leaving needs a logbook entry for the same barge at its end, so Ada must be logged too. Writing
// and flooding both take the keeper and cannot overlap.
Task durative_canal() {
  return {domain(":durative-actions", R"(
    (:durative-action enter-the-lock-chamber :parameters (?b - barge) :duration (= ?duration 3)
      :condition (and (at start (below ?b)) (at start (vacant)) (over all (low)))
      :effect (and (at start (not (vacant))) (at start (not (below ?b))) (at end (inside ?b))))
    (:durative-action flood-the-lock-chamber :parameters (?b - barge) :duration (= ?duration 7.25)
      :condition (and (at start (low)) (at start (keeper-free)) (over all (inside ?b)) (over all (lamp)))
      :effect (and (at start (not (low))) (at end (high)) (at start (lamp)) (at end (not (lamp)))
                   (at start (not (keeper-free))) (at end (keeper-free))))
    (:durative-action leave-the-lock-chamber :parameters (?b - barge) :duration (= ?duration 2)
      :condition (and (at start (inside ?b)) (over all (high)) (at end (logged ?b)))
      :effect (and (at start (above ?b)) (at end (vacant)) (at end (not (inside ?b)))))
    (:durative-action drain-the-lock-chamber :parameters (?b - barge) :duration (= ?duration 5)
      :condition (and (at start (high)) (at end (above ?b)))
      :effect (and (at start (not (high))) (at end (low))))
    (:durative-action drift-back-over-the-weir :parameters (?b - barge) :duration (= ?duration 0.5)
      :condition (and (at start (above ?b)) (at start (vacant)))
      :effect (and (at end (below ?b)) (at start (not (above ?b))) (at end (not (logged ?b)))))
    (:durative-action write-it-into-the-logbook :parameters (?b - barge) :duration (= ?duration 11)
      :condition (at start (keeper-free))
      :effect (and (at end (logged ?b)) (at start (not (keeper-free))) (at end (keeper-free)))))"),
          problem()};
}

// Ada's 2 units do not carry her: motoring takes 2 and must leave at least 1. A refill from 2 to 6
// lasts 9 - 2 = 7; motoring then leaves 4 and raises the tolls from 0 to 1 + 4 = 5; the goal of 5
// units calls for another refill, of 9 - 4 = 5. Waiting lasts 1 before her passage, but 1 + 5 = 6
// after it, so durations depend on the order of steps.
Task numeric_canal() {
  return {domain(":durative-actions :fluents", R"(
    (:functions (fuel ?b - barge) (tolls) (purse))
    (:durative-action motor-up-the-bypass-cut :parameters (?b - barge) :duration (= ?duration 4)
      :condition (and (at start (below ?b)) (at start (>= (fuel ?b) 2)) (over all (>= (fuel ?b) 1)))
      :effect (and (at start (not (below ?b))) (at end (above ?b)) (at start (decrease (fuel ?b) 2))
                   (at end (increase (tolls) 1)) (at end (increase (tolls) (fuel ?b)))))
    (:durative-action drift-back-over-the-weir :parameters (?b - barge) :duration (= ?duration 1)
      :condition (and (at start (above ?b)) (at end (< (tolls) (+ (purse) 20))))
      :effect (and (at start (not (above ?b))) (at end (below ?b))))
    (:durative-action fill-up-the-diesel-tank :parameters (?b - barge) :duration (= ?duration (- 9 (fuel ?b)))
      :condition (at start (< (fuel ?b) 6))
      :effect (at end (assign (fuel ?b) 6)))
    (:durative-action wait-as-long-as-tolls-say :parameters (?b - barge) :duration (= ?duration (+ 1 (tolls)))
      :condition (over all (below ?b))
      :effect (at end (logged ?b)))
    (:durative-action swap-the-tolls-and-purse :parameters (?b - barge) :duration (= ?duration 2)
      :condition (over all (above ?b))
      :effect (and (at end (assign (tolls) (purse))) (at end (assign (purse) (tolls))))))"),
          problem("(= (fuel ada) 2) (= (fuel bea) 5) (= (tolls) 0) (= (purse) 3)", "(>= (fuel ada) 5)")};
}

// Callers may pass a temporary workspace whose folder is gone after the call, so all reading of
// the two files has to happen in here. The paths and the search mode are set before the
// classification.
void load_action_graph(const Workspace& workspace) {
  gops_file = workspace.path("domain.pddl");
  gfct_file = workspace.path("problem.pddl");
  Brel.search_mode = SearchMode::Local;
  classify_domain(gops_file, gfct_file);
  // The graph tests need the mutual exclusions. A failure here ends only this function, not the
  // calling test.
  ASSERT_TRUE(ComputeMutex);
  prepare_first_road();
  reset_plan(ginitial_state, ggoal_state, Brel.max_level);
}

int fact_named(std::string_view name) { return number_named(name, size_of(gft_conn), print_ft_name_string); }

int action_named(std::string_view name) { return number_named(name, size_of(gef_conn), print_op_name_string); }

}  // namespace korvex::testing
