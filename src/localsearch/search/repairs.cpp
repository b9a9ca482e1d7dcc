/*
 * Each repair turns an inconsistency into a neighbourhood of moves, has one move chosen and
 * applies it to the action graph. A lone move is taken as it is. Otherwise the moves are
 * evaluated, cost and time are converted into units of weight, and the moves with the lowest sum
 * are ranked first. Noise can widen the choice beyond these. The settings and the memory of the
 * last fact given up are in `Brel`, and `Hvar.repaired_fact` tells which propositional fact is
 * under repair, if any.
 */
#include "localsearch/search/repairs.h"

#include <cmath>
#include <cstdio>

#include "localsearch/estimates/insertion_costs.h"
#include "localsearch/estimates/move_costs.h"
#include "localsearch/graph/queries.h"
#include "localsearch/names.h"
#include "localsearch/search/chance.h"
#include "localsearch/search/neighbourhood.h"
#include "localsearch/search/removal_moves.h"
#include "localsearch/trace/graph_dumps.h"
#include "localsearch/trace/task_dumps.h"
#include "support/formatted.h"

namespace korvex {
namespace {

constexpr float kTieTolerance = 0.000001F;

// What a unit of cost and of time is worth in units of weight. Unless the plan is nearly consistent,
// they do little more than break ties.
MoveCost exchange_rates(const Neighbourhood& moves) {
  MoveCost most;
  for (const NeighbElement& move : moves) {
    raise_to_reachable(most.weight, move.cost.weight);
    raise_to_reachable(most.act_cost, move.cost.act_cost);
    raise_to_reachable(most.act_time, move.cost.act_time);
  }
  // At least 1, so that the divisions below are defined when no inconsistency is counted.
  const auto inconsistencies = static_cast<float>(std::max(Brel.num_incons, 1));
  if (Brel.evaluation_function == 0) {
    // The dearest move gains `most.weight * weight / inconsistencies`. With a largest weight of 6,
    // a cost weight of 0.5, a largest cost of 30 and 3 inconsistencies the rate is 6 * 0.5 / 30 /
    // 3 = 0.033, so that move gains 1. A largest value of 0 would divide by zero and gives the
    // rate 0.
    const auto rate = [&](float weight, float largest) {
      return largest == 0 ? 0 : most.weight * weight / largest / inconsistencies;
    };
    return {1, rate(Brel.weight_cost, most.act_cost), rate(Brel.weight_time, most.act_time)};
  }
  // Here cost and time share one scale. A move that is both the dearest and the slowest gains
  // `most.weight` in mode 2, and that divided by the number of inconsistencies in the other modes.
  float scale = Brel.weight_cost * most.act_cost + Brel.weight_time * most.act_time;
  if (Brel.evaluation_function != 2) scale *= inconsistencies;
  if (scale <= 0) scale = 1;
  return {1, most.weight * Brel.weight_cost / scale, most.weight * Brel.weight_time / scale};
}

// Collects the moves of lowest value in one pass. It holds pointers into the neighbourhood, which
// must therefore outlive it and keep its elements in place.
struct Ranking {
  float value = kLargestFloat;
  std::vector<const NeighbElement*> best;    // the moves of that value, each action once
  std::vector<const NeighbElement*> others;  // those that leave nothing to repair either

  void add(const NeighbElement& move, float move_value) {
    // Above zero, values within the tolerance tie, as 0.5 and 0.5000005 do. From zero down only
    // equal values tie, so the slightest gain there makes a new best.
    const float tolerance = value > 0 ? kTieTolerance : 0;
    const auto same_action = [&](const NeighbElement* other) { return other->action == move.action; };
    if (best.empty() || move_value < value - tolerance) {
      // The old best moves are still harmless if their value was zero or less, so they are kept as
      // alternatives. If it was positive they are dropped. This has to happen before `best` and
      // `value` are overwritten.
      if (value <= 0) append(others, best);
      best = {&move};
      value = move_value;
    } else if (std::abs(move_value - value) <= tolerance && std::ranges::none_of(best, same_action)) {
      best.push_back(&move);
    } else if (value <= 0 && move_value <= 0) {
      // A tie whose action is already in `best` also ends up here. If the values are positive,
      // such a duplicate is dropped instead.
      others.push_back(&move);
    }
  }
};

// The evaluation comes first because both the exchange rates and the ranking read the costs of the
// moves.
Ranking find_min(Neighbourhood& moves) {
  evaluate_moves(moves);
  const MoveCost rates = exchange_rates(moves);
  if (traces_at(3)) std::printf("\n\n>< EVALUTATION RESULTS ><");
  Ranking ranking;
  for (const NeighbElement& move : moves) {
    const auto& [weight, cost, time] = move.cost;
    const float quality = rates.act_cost * cost + rates.act_time * time;
    ranking.add(move, weight + quality);
    if (!traces_at(3)) continue;
    std::printf(
        "\n neighborhood Act %s, level %d \n  %.2f Incons %.2f  Cost %.2f %.2f   Time %.2f %.2f w %.2f cost %.2f",
        print_op_name_string(move.action).c_str(), move.level, weight + quality, weight, cost, rates.act_cost * cost,
        time, rates.act_time * time, weight, quality);
  }
  return ranking;
}

// The result refers to an element of `moves`, so the caller must keep the neighbourhood alive
// until the move is applied. `moves` must not be empty.
const NeighbElement& choose_move(Neighbourhood& moves) {
  if (moves.size() == 1) return moves.front();
  Ranking ranking = find_min(moves);
  // A single harmless move is taken without drawing for noise.
  const bool has_one_harmless_move = ranking.value <= 0 && ranking.best.size() + ranking.others.size() == 1;
  if (!has_one_harmless_move && random_below(Brel.noise_base) < Brel.noise) {
    // If even the best move has a positive value, noise draws from the whole neighbourhood.
    // Otherwise it draws only among the moves valued at zero or less, so noise does not trade a
    // harmless move for a harmful one.
    if (ranking.value > 0) {
      if (traces_at(1)) std::printf("\n Random choice");
      return random_element(moves);
    }
    append(ranking.best, ranking.others);
  }
  return *(ranking.best.size() == 1 ? ranking.best.front() : random_element(ranking.best));
}

void trace_choice(const char* subject, const NeighbElement& move, const std::string& place) {
  std::printf("\n\n=== Action choosen %s: %s, %s \n     Incons %.3f   Cost %.3f   Time %.3f ", subject,
              print_op_name_string(move.action).c_str(), place.c_str(), move.cost.weight, move.cost.act_cost,
              move.cost.act_time);
}

void apply(const NeighbElement& move) { insert_remove_action(move.action, move.level, move.kind); }

// A fact that is given up twice in a row tells the search of a subproblem to restart.
void give_up(const Inconsistency& unsupported) {
  const int level = unsupported.level->level;
  // The comparison must come before the two fields are overwritten. The flag is only ever set
  // here: giving up another fact next changes the remembered place but does not clear it.
  Brel.stuck |= level == Brel.stuck_level && unsupported.position == Brel.stuck_fact;
  Brel.stuck_level = level;
  Brel.stuck_fact = unsupported.position;
  remove_false_fact(*unsupported.level, unsupported.position);
}

}  // namespace

void fix_unsup_fact(Inconsistency unsupported) {
  const int fact = unsupported.position;
  const GraphLevel& level = *unsupported.level;
  Hvar.repaired_fact = fact;
  // The entry may be out of date: if nothing needs the fact any more, or it is true by now, there
  // is nothing to repair and the entry is given up.
  if (!level.is_needed(fact) || level.is_true(fact)) {
    if (traces_at(3)) {
      std::printf("\n Constraint removed: %s, level %d is_goal %d is_true %d", print_ft_name_string(fact).c_str(),
                  level.level, count_needs(fact, level.level), count_supporters(fact, level.level));
    }
    return give_up(unsupported);
  }
  Neighbourhood moves = choose_actions(unsupported);
  if (moves.empty()) {
    // Under `kTabuForbids` an empty neighbourhood leaves the graph as it is. In the other modes
    // the fact is given up.
    if (Brel.tabu_mode != kTabuForbids) give_up(unsupported);
    return;
  }
  const NeighbElement& move = choose_move(moves);
  if (traces_at(2)) {
    trace_choice("unsup fact", move,
                 formatted("num %d, level %d choice %td", Brel.num_steps, move.level, &move - moves.data()));
  }
  apply(move);
}

void fix(Inconsistency threat) {
  // No propositional fact is being supported here, so the one noted by an earlier `fix_unsup_fact`
  // must not linger.
  Hvar.repaired_fact.reset();
  if (traces_at(2)) {
    std::printf("\n### INC CHOICE:\n  Treated fact: %s, level %d\n", print_ft_name_string(threat.position).c_str(),
                threat.level->level);
  }
  Neighbourhood moves = choose_actions_treated_fact(threat);
  if (moves.empty()) return;
  const NeighbElement& move = choose_move(moves);
  if (traces_at(2)) trace_choice("treated fact", move, formatted("num %d, level %d", Brel.num_steps, move.level));
  apply(move);
}

void fix_unsup_num_fact(Inconsistency unsupported) {
  Hvar.repaired_fact.reset();
  if (traces_at(2)) {
    std::printf("\n\n###INC CHOICE:\n  Unsupported numeric fact: position %d, level %d \n  fact name : ",
                unsupported.position, unsupported.level->level);
    print_cvar_tree(unsupported.position, unsupported.level->values);
  }
  Neighbourhood moves = choose_numeric_actions(unsupported);
  if (moves.empty()) {
    // A numeric condition is not given up like a fact. Some actions are removed instead, which
    // changes the plan around it, except where `kTabuForbids` applies.
    if (Brel.tabu_mode != kTabuForbids) choose_random_act_cost();
    return;
  }
  if (traces_at(3)) {
    std::printf("\n>< NEIGHBORHOOD EVALUTATION ><  Num act: %d\n", size_of(moves));
    if (moves.size() == 1) std::printf("\n\n  ___Only ONE action ENABLE");
    print_actions_in_subgraph();
  }
  const NeighbElement& move = choose_move(moves);
  if (traces_at(2)) trace_choice("unsup numeric fact", move, formatted("level %d", move.level));
  apply(move);
}

}  // namespace korvex
