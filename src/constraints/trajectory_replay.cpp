#include "constraints/trajectory_replay.h"

#include <limits>

#include "constraints/trajectory.h"
#include "numsearch/derived_facts.h"
#include "numsearch/successor.h"
#include "pddl/grounding/name_tables.h"
#include "pddl/parse_tree.h"
#include "support/brel.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

class TrajectoryWalk {
 public:
  explicit TrajectoryWalk(const StateVisitor& visit) : visit_(visit) {
    for (const TimedInitialLiteral& literal : gparsed.gtils) literals_.push_back(&literal);
    std::ranges::stable_sort(literals_, {}, &TimedInitialLiteral::time);
    arrive(0, 0);
  }

  bool take(const PlanStep& step) {
    while (take_literal(step.time)) continue;

    // A step is applied as a whole, so it may have to wait for what only its end needs.
    while (!dis_result_to_dest0(next_, state_, step.op)) {
      if (!take_literal(step.end())) return false;
    }
    std::swap(state_, next_);
    arrive(step.time, step.end());
    return true;
  }

  // The next timed literal, if it is due by then.
  bool take_literal(double until) {
    if (taken_ == literals_.size() || literals_[taken_]->time > until) return false;
    const TimedInitialLiteral& literal = *literals_[taken_++];
    set(literal.fact, !literal.negated);
    if (const int twin = gpredicates[literal.fact.predicate].twin; twin != kNoPredicate) {
      set({twin, literal.fact.args}, literal.negated);
    }
    arrive(literal.time, literal.time);
    return true;
  }

 private:
  void set(const Fact& atom, bool value) {
    const int fact = find_relevant_fact(atom);
    std::erase(state_.F, fact);
    if (value && fact >= 0) state_.F.push_back(fact);
  }

  void arrive(double earliest, double time) {
    if (Brel.derived_predicates) DP_fixpoint_state(state_);
    visit_(state_, earliest, time);
  }

  const StateVisitor& visit_;
  dis_State state_ = S0;
  dis_State next_;
  std::vector<const TimedInitialLiteral*> literals_;
  std::size_t taken_ = 0;
};

}  // namespace

bool replay_trajectory(const StateVisitor& visit) {
  TrajectoryWalk walk(visit);
  const bool scheduled = Brel.durative_actions || Brel.timed_initial_literals;
  int position = 0;
  for (const PlanStep& step : traj_plan) {
    if (gop_conn[step.op].is_timed_literal()) continue;
    if (!walk.take(scheduled ? step : PlanStep{step.op, static_cast<double>(position++), 1})) return false;
  }
  while (walk.take_literal(std::numeric_limits<double>::infinity())) continue;
  return true;
}

void fail_on_infeasible_step(const char* activity) {
  fail_on_stderr("Unexpected error during %s: infeasible action\n", activity);
}

}  // namespace korvex
