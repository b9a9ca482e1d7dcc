/*
 * Turns the ground task into tables and answers questions about agents, instruments and cheap
 * paths from them. The constructor fills the tables in a fixed order: agents and relations, then
 * places and costs, then the operators other than moves. A path query collects one agent's moves,
 * searches them from the starting place and walks the parents back from the target. `holds` and
 * `place_of` read `dis_ginitial_state` at each call instead, so they follow changes to the start
 * state while the tables stay as built. The structure test near the end works on the parsed task
 * and needs no `Observatory`.
 */
#include "partition/observations/roles.h"

#include <algorithm>

#include "numfront/connectivity.h"
#include "partition/observations/observation_strategies.h"
#include "pddl/domain_queries.h"
#include "pddl/grounding/initial_state.h"
#include "pddl/grounding/name_tables.h"
#include "support/brel.h"

namespace korvex {
namespace observations {
namespace {

// Any negative cost marks a missing hop, so a hop that costs 0 can still be used.
constexpr float kNoMove = -1;
constexpr int kUnvisited = -1;
constexpr int kNoOp = -1;
constexpr NamePattern kFuelUsed{"?????????"};  // (FUEL-USED)

template <class Entry>
bool has_role(const Entry& entry, Role role) {
  return role.fits(entry.name, entry.arity());
}

// Where fuel may be counted, moves are replaced by cheap ones, and where images are sent in windows
// the strategy makes every move itself. Both read the costs of moves from a function that no action
// changes.
bool has_move_costs_where_read(const ParsedTask& task) {
  const bool reads_costs = has_timed_literals(task) || Brel.domain_class == DomainClass::ObservationsTimeline ||
                           std::ranges::any_of(task.gparse_functions, kFuelUsed, &Declaration::name);
  const auto is_move_cost = [&](const Declaration& function) {
    const auto changes_it = [&](const PlOperator& op) { return changes(op, {function.name}); };
    return kMoveCost.fits(function.name, size_of(function.args)) && std::ranges::none_of(task.gloaded_ops, changes_it);
  };
  return !reads_costs || std::ranges::any_of(task.gparse_functions, is_move_cost);
}

}  // namespace

Observatory::Observatory() : place_number_(gconstants.size(), -1) {
  collect_relations();
  collect_move_costs();
  for (int op = 0; op < size_of(gop_conn); ++op) {
    // `try_emplace` keeps the lowest operator number where two operators share the name length and
    // the arguments. Moves are left out because `moves_of` finds them through the facts they add.
    if (!kMove.of_op(op)) ops_.try_emplace({gop_conn[op].name.size(), gop_conn[op].args}, op);
  }
}

void Observatory::collect_relations() {
  for (int predicate = 0; predicate < size_of(gpredicates); ++predicate) {
    if (!has_role(gpredicates[predicate], kPowerAvailable)) continue;
    for (const Fact& fact : ginitial_predicate[predicate]) agents_.push_back(fact.args[0]);
  }
  // A second pass, because the relations can only be told apart once all agents are known.
  for (int predicate = 0; predicate < size_of(gpredicates); ++predicate) {
    if (has_role(gpredicates[predicate], kTarget)) short_ctgt = predicate;
    // The first initial fact decides which relation this is, so a predicate without one is skipped
    // and its field may stay -1.
    if (!has_role(gpredicates[predicate], kRelation) || ginitial_predicate[predicate].empty()) continue;
    // An agent as first argument means the position, an agent as second means what is on board,
    // and no agent at all leaves what an instrument supports.
    const Arguments& first = ginitial_predicate[predicate].front().args;
    (contains(agents_, first[0]) ? position_ : contains(agents_, first[1]) ? short_rd : short_ts) = predicate;
  }
}

// A domain with deliveries has two such functions; that for the moves is declared first.
void Observatory::collect_move_costs() {
  // The search runs from the highest index down and skips functions that actions change. If none
  // fits, no place gets a number, and `find_shortest` finds paths only from a place to itself.
  int function = size_of(gfunctions) - 1;
  while (function >= 0 && (gfunctions[function].is_changed || !has_role(gfunctions[function], kMoveCost))) --function;
  if (function < 0) return;
  // Places are numbered as they are first met: costs for (A, B) and (B, C) give A 0, B 1 and C 2.
  // All numbers must be given before the square cost table is sized.
  for (const FluentValue& cost : ginitial_function[function]) {
    for (const int place : args_of(cost.fluent)) {
      if (place_number_[place] >= 0) continue;
      place_number_[place] = size_of(places_);
      places_.push_back(place);
    }
  }
  costs_.assign(places_.size(), std::vector<float>(places_.size(), kNoMove));
  for (const auto& [fluent, cost] : ginitial_function[function]) {
    // The first argument is the row, so the two directions between a pair of places may differ in
    // cost.
    costs_[place_number_[fluent.args[0]]][place_number_[fluent.args[1]]] = cost;
  }
}

std::vector<int> Observatory::instruments_of(int agent) const {
  std::vector<int> instruments;
  if (short_rd < 0) return instruments;
  for (const Fact& fact : ginitial_predicate[short_rd]) {
    if (fact.args[1] == agent) instruments.push_back(fact.args[0]);
  }
  return instruments;
}

bool Observatory::supports(int instrument, int mode) const {
  // Accepts -1 for the instrument, and answers no when no such relation was found.
  return instrument >= 0 && short_ts >= 0 && initially_true({short_ts, {instrument, mode}});
}

int Observatory::calibration_place(int instrument) const {
  if (short_ctgt < 0) return -1;
  for (const Fact& fact : ginitial_predicate[short_ctgt]) {
    if (fact.args[0] == instrument) return fact.args[1];
  }
  return -1;
}

bool Observatory::holds(Role role, int object) {
  return std::ranges::any_of(dis_ginitial_state.F,
                             [&](int fact) { return ft_arg(fact, 0) == object && role.of_fact(fact); });
}

int Observatory::place_of(int agent) {
  for (const int fact : dis_ginitial_state.F) {
    // Relations share one shape, but only the position has the agent as its first argument.
    if (ft_arg(fact, 0) == agent && kRelation.of_fact(fact)) return ft_arg(fact, 1);
  }
  return -1;
}

std::optional<int> Observatory::find_op(Role role, std::vector<int> arguments) const {
  const auto found = ops_.find({role.letters, std::move(arguments)});
  return found == ops_.end() ? std::nullopt : std::optional(found->second);
}

// The first move operator of the agent for each hop, by place numbers, or kNoOp. A hop may have
// a cost and still no move, where a static condition of the move rules it out.
std::vector<int> Observatory::moves_of(int agent) const {
  // One row for each place of departure: with 4 places, the hop from 2 to 3 is entry 11.
  std::vector<int> moves(places_.size() * places_.size(), kNoOp);
  if (position_ < 0) return moves;
  for (int to = 0; to < size_of(places_); ++to) {
    // A place at which the agent can never be according to the fact table has no arrival fact, and
    // its column stays kNoOp.
    const int arrival = find_relevant_fact(position_, {agent, places_[to]});
    if (arrival < 0) continue;
    for (const int effect : dis_gft_conn[arrival].A) {
      const int op = dis_gef_conn[effect].op;
      if (!kMove.of_op(op) || op_arg(op, 0) != agent) continue;
      const int from = place_number_[op_arg(op, 2)];
      if (from >= 0 && moves[hop(from, to)] == kNoOp) moves[hop(from, to)] = op;
    }
  }
  return moves;
}

// Each place is expanded once, in the order in which it is met, and not again when a cheaper way to
// it turns up. So the paths are cheap, but not always the cheapest.
std::vector<int> Observatory::parents_from(int start, const std::vector<int>& moves) const {
  std::vector<int> parent(places_.size(), kUnvisited);
  std::vector<float> distance(places_.size());
  std::vector<int> queue = {start};
  // The start is its own parent, so it counts as visited. With no negative costs, nothing can
  // undercut its distance of 0, and it keeps that parent.
  parent[start] = start;
  for (int next = 0; next < size_of(queue); ++next) {
    const int from = queue[next];
    for (int to = 0; to < size_of(places_); ++to) {
      if (costs_[from][to] < 0 || moves[hop(from, to)] == kNoOp) continue;
      const float via = distance[from] + costs_[from][to];
      if (parent[to] == kUnvisited) {
        // The queue grows while it is being read, but a place enters it only on its first visit,
        // so the loop ends.
        queue.push_back(to);
      } else if (via >= distance[to]) {
        continue;
      }
      // With S-A 5, S-B 1, B-A 1, A-C 1 and B-C 4, and A queued before B, C first gets 6 through
      // A. Expanding B then lowers A to 2 and C to 5. A is not expanded again, so C keeps the path
      // through B at 5, though S-B-A-C costs 3.
      distance[to] = via;
      parent[to] = from;
    }
  }
  return parent;
}

// Callers must tell an empty path, which means that the agent is already there, from nothing,
// which means that no path was found.
std::optional<Steps> Observatory::find_shortest(int from, int to, int agent) const {
  if (from < 0 || to < 0) return std::nullopt;
  // Tested before the place numbers, so staying put works even for a place without any cost.
  if (from == to) return Steps();
  if (place_number_[from] < 0 || place_number_[to] < 0) return std::nullopt;
  const std::vector<int> moves = moves_of(agent);
  const std::vector<int> parent = parents_from(place_number_[from], moves);
  Steps path;
  // Walks from the target back to the start, which collects the moves last to first; hence the
  // reversal below.
  for (int place = place_number_[to]; places_[place] != from; place = parent[place]) {
    // A path without repeats has fewer hops than there are places, so the size test bounds the
    // walk.
    if (parent[place] == kUnvisited || path.size() == places_.size()) return std::nullopt;
    path.push_back(moves[hop(parent[place], place)]);
  }
  std::ranges::reverse(path);
  return path;
}

}  // namespace observations

bool has_observation_structure(const ParsedTask& task) {
  using namespace observations;
  const auto predicates_in = [&](Role role) {
    return std::ranges::count_if(task.gparse_predicates, [&](const Declaration& predicate) {
      return role.fits(predicate.name, size_of(predicate.args));
    });
  };
  const auto has_action = [&](Role role) {
    return std::ranges::any_of(task.gloaded_ops,
                               [&](const PlOperator& op) { return role.fits(op.name, size_of(op.params)); });
  };
  // Position, on board and supports have the same shape, so they can only be recognised here by
  // their number.
  constexpr int kRelations = 3;
  return has_plain_goal(task) && task.gnum_deripreds == 0 && predicates_in(kRelation) >= kRelations &&
         std::ranges::all_of(std::array{kPowerAvailable, kPowered, kCalibrated, kImage, kTarget}, predicates_in) &&
         std::ranges::all_of(std::array{kMove, kPowerUp, kPowerDown, kCalibrate, kAchieve}, has_action) &&
         has_move_costs_where_read(task);
}

bool counts_fuel() { return std::ranges::any_of(dis_grelevant_fluents_name, observations::kFuelUsed); }

}  // namespace korvex
