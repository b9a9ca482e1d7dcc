/*
 * Runs the numeric search on the start state and goals held in globals, and joins what it finds to
 * the plan so far. A cheap attempt in this process comes first; where it settles nothing, a child
 * process searches and replies with the operators and then the end state. Either way a successful
 * plan ends up in `dis_gplan_ops` and its end in `dis_dorsk_sol`, from where the joined plan grows
 * and the start moves on.
 */
#include "partition/bridge.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "numfront/connectivity.h"
#include "numsearch/derived_facts.h"
#include "numsearch/heuristic.h"
#include "numsearch/hooks.h"
#include "numsearch/search.h"
#include "numsearch/successor.h"
#include "plans/joined_plan.h"
#include "support/brel.h"
#include "support/child_process.h"
#include "support/containers.h"
#include "support/cpu_clock.h"
#include "support/fatal.h"

namespace korvex {
namespace {

constexpr int kNoPlan = -1;
constexpr int kShortDistance = 25;  // steps of a relaxed plan
constexpr int kShortClimb = 200;    // evaluations

bool all_below(const std::vector<int>& numbers, int bound) {
  return std::ranges::all_of(numbers, [&](int number) { return number >= 0 && number < bound; });
}

// The reader takes the first number as a length, so -1 there can mean failure while 0 still means
// a plan without steps.
void dorsk_send_plan_actions(Message& message, bool found) {
  if (found) {
    message.put_list(dis_gplan_ops);
  } else {
    message.put(kNoPlan);
  }
}

std::optional<std::vector<int>> dorsk_recv_plan_actions(Message& message) {
  const int length = message.get<int>();
  if (length == kNoPlan) return std::nullopt;
  std::vector<int> ops = message.get_numbers(length);
  // These numbers index `gop_conn`, so with 10 operators a 9 passes, while a 10 or a -1 voids the
  // whole plan.
  if (!message.intact() || !all_below(ops, size_of(gop_conn))) return std::nullopt;
  return ops;
}

void dis_send_sol_state(Message& message) {
  message.put_list(dis_dorsk_sol.F);
  for (int fluent = 0; fluent < size_of(dis_dorsk_sol.f_D); ++fluent) {
    message.put(dis_dorsk_sol.f_D[fluent]);
    message.put(dis_dorsk_sol.f_V[fluent]);
  }
}

std::optional<dis_State> dis_recv_sol_state(Message& message) {
  dis_State state;
  state.F = message.get_list();
  // The number of fluents is not in the message: it is taken from the start state here, so the
  // sender's end state must have as many.
  for (int fluent = 0; fluent < size_of(dis_ginitial_state.f_D); ++fluent) {
    state.f_D.push_back(message.get<std::uint8_t>());
    state.f_V.push_back(message.get<float>());
  }
  if (!message.intact() || !all_below(state.F, size_of(dis_gft_conn))) return std::nullopt;
  return state;
}

// Many subproblems are dead ends or a few steps long, and a process costs more than a few hundred
// evaluations. A climb that succeeds on a small budget has found just what it would find on a larger
// one, and leaves no trace in the tables, so these need no child. Nothing when one is needed.
std::optional<bool> settle_on_the_spot() {
  // The other searches do not start from the value that is computed here.
  if (bridge_option != BridgeOption::HillClimbingFirst || model_hooks.evaluate_combine_qet) return std::nullopt;
  end_if_out_of_cpu_time();
  dis_gplan_ops.clear();
  if (Brel.derived_predicates) DP_fixpoint_state(dis_ginitial_state);
  const int distance = dis_get_1P(dis_ginitial_state);
  if (distance == kDeadEnd) return false;
  // At distance 0 the plan stays empty and the start is its own end state. Distances 1 to 25 get
  // the short climb; 26 goes straight to the child.
  if (distance == 0) dis_dorsk_sol = dis_ginitial_state;
  if (distance == 0 || (distance <= kShortDistance && dis_do_enforced_hill_climbing(kShortClimb))) return true;
  return std::nullopt;
}

}  // namespace

bool search_in_child(const std::function<bool()>& search) {
  dis_gplan_ops.clear();
  dis_prepare_search();
  ChildResult child = run_in_child([&](Message& reply) {
    dorsk_send_plan_actions(reply, search());
    dis_send_sol_state(reply);
  });
  if (!child.reply) return false;

  std::optional<std::vector<int>> ops = dorsk_recv_plan_actions(*child.reply);
  std::optional<dis_State> end_state = dis_recv_sol_state(*child.reply);
  // Both parts are checked before either global changes, so a damaged reply cannot leave a plan
  // without its end state.
  if (!ops || !end_state) return false;
  dis_gplan_ops = std::move(*ops);
  dis_dorsk_sol = std::move(*end_state);
  return true;
}

bool run_selected_search() {
  return (bridge_option == BridgeOption::HillClimbingFirst && dis_do_enforced_hill_climbing()) ||
         dis_do_best_first_search();
}

bool dis_dorsk_bridge() {
  const std::optional<bool> settled = settle_on_the_spot();
  // A settled false is a final answer, a dead end; only an empty optional starts the child.
  return settled ? *settled : search_in_child(run_selected_search);
}

bool take_step(int op) {
  static dis_State next;
  if (!dis_result_to_dest0(next, dis_ginitial_state, op)) return false;
  // The old start becomes scratch space for the next call. A refused operator returns before this,
  // with start and plan untouched.
  std::swap(dis_ginitial_state, next);
  esp_solution.push_back({op});
  return true;
}

Progress Progress::now() { return {esp_solution, dis_ginitial_state}; }

void Progress::restore() const {
  esp_solution = plan;
  dis_ginitial_state = state;
}

bool solve_goals(std::span<const int> facts, std::span<const NumericCondition> bounds) {
  dis_gflogic_goal.assign(facts.begin(), facts.end());
  dis_gfnumeric_goal.assign(bounds.begin(), bounds.end());
  return solve_and_advance();
}

bool solve_and_advance() {
  if (!dis_dorsk_bridge()) return false;
  dorsk_record_esp_sol();
  dis_ginitial_state = dis_dorsk_sol;
  return true;
}

}  // namespace korvex
