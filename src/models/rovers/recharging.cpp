/*
 * Plans for one goal at a time, takes the plan back, and replays it step by step with detours to
 * recharge in the sun. The route table has to be built first: it gives each rover's shortest ways,
 * the nearest sunny waypoint, and the operators that carry out a detour. Replayed steps advance
 * the shared planner state, so each goal starts where the one before it ended. The same table
 * serves the power test that is hooked into the search.
 */
#include "models/rovers/recharging.h"

#include <algorithm>
#include <map>
#include <vector>

#include "models/frame.h"
#include "numfront/fluents.h"
#include "numsearch/hooks.h"
#include "numsearch/search.h"
#include "partition/task_reading.h"
#include "pddl/grounding/name_tables.h"
#include "plans/joined_plan.h"
#include "support/brel.h"

namespace korvex::rovers {
namespace {

constexpr int kTraversalEnergy = 8;
constexpr int kFullBattery = 80;
// Large but finite, so that two of them add up to 2000000 without overflowing an int. As that is
// not below 1000000, a missing route keeps exactly this value, and travel can test for it by
// equality.
constexpr int kNoRoute = 1000000;

using Matrix = std::vector<std::vector<int>>;

// The routes of one rover. Distances are in units of energy.
struct Routes {
  int energy = kNoFluent;
  Matrix dist;
  Matrix next;               // the first waypoint on the way from one to another
  std::vector<int> nearest;  // by waypoint: the nearest sunny one, or -1
  std::vector<int> need;     // and the distance to it
};

struct RouteTable {
  Numbering rovers;
  Numbering waypoints;
  std::vector<Routes> routes;               // by rover
  std::map<std::vector<int>, int> op_with;  // navigations and recharges by their arguments

  // The energy test is off: it also drops the states on the way to a goal that is a rover's last.
  bool filters_states = false;
} mt1005;

// Floyd-Warshall, so via must be the outermost loop. The first waypoint towards via is also the
// first towards to: with legs A-B and B-C of 8 each, A to C becomes 16 by way of B.
void close_routes(Routes& routes) {
  Matrix& dist = routes.dist;
  const int count = size_of(dist);
  for (int via = 0; via < count; ++via) {
    for (int from = 0; from < count; ++from) {
      for (int to = 0; to < count; ++to) {
        if (dist[from][via] + dist[via][to] >= dist[from][to]) continue;
        dist[from][to] = dist[from][via] + dist[via][to];
        routes.next[from][to] = routes.next[from][via];
      }
    }
  }
}

void find_nearest_sun(Routes& routes, const std::vector<int>& sunny) {
  for (const std::vector<int>& dist : routes.dist) {
    // Measures the way out to the sun, not the way back. On a tie the first in sunny wins, the
    // lowest index since the list is sorted.
    const auto nearest = std::ranges::min_element(sunny, {}, [&](int waypoint) { return dist[waypoint]; });
    routes.nearest.push_back(nearest == sunny.end() ? -1 : *nearest);
    routes.need.push_back(nearest == sunny.end() ? kNoRoute : dist[*nearest]);
  }
}

Routes routes_of(int rover, const std::vector<int>& sunny) {
  const int count = mt1005.waypoints.size();
  Routes routes;
  routes.dist = routes.next = Matrix(count, std::vector<int>(count, kNoRoute));
  for (const Fact& traversal : initial_facts(kTraversal)) {
    const int from = mt1005.waypoints.index(traversal.args[1]);
    const int to = mt1005.waypoints.index(traversal.args[2]);
    if (traversal.args[0] != rover || from < 0 || to < 0) continue;
    routes.dist[from][to] = kTraversalEnergy;
    routes.next[from][to] = to;
  }
  // Must precede close_routes, or a waypoint in the sun would get the length of a round trip as
  // its need instead of 0.
  for (int waypoint = 0; waypoint < count; ++waypoint) routes.dist[waypoint][waypoint] = 0;
  close_routes(routes);
  find_nearest_sun(routes, sunny);

  const auto energy = std::ranges::find_if(dis_grelevant_fluents, [&](const Fluent& fluent) {
    return fluent.function >= 0 && arity_of(fluent) == 1 && fluent.args[0] == rover;
  });
  if (energy != dis_grelevant_fluents.end()) routes.energy = static_cast<int>(energy - dis_grelevant_fluents.begin());
  return routes;
}

void constructmt1005() {
  mt1005.rovers = Numbering(kRoverType);
  mt1005.waypoints = Numbering(kWaypointType);
  std::vector<int> sunny;
  for (const Fact& fact : initial_facts(kSunlight)) sunny.push_back(mt1005.waypoints.index(fact.args[0]));
  std::erase(sunny, -1);
  std::ranges::sort(sunny);
  // Goes in the order of the numbering, so that routes[i] belongs to rover i.
  for (int rover = 0; rover < mt1005.rovers.size(); ++rover) {
    mt1005.routes.push_back(routes_of(mt1005.rovers.object(rover), sunny));
  }
  for (int op = 0; op < size_of(gop_conn); ++op) {
    // Both kinds share one map: a recharge is looked up by rover and waypoint, a navigation by
    // rover and two waypoints, so their keys differ in length. The first operator with given
    // arguments stays.
    if (kNavigate(gop_conn[op].name) || kRecharge(gop_conn[op].name)) mt1005.op_with.try_emplace(gop_conn[op].args, op);
  }
}

float energy_in(const dis_State& state, const Routes& routes) {
  return routes.energy == kNoFluent ? 0 : state.f_V[routes.energy];
}

int waypoint_of(int rover, const dis_State& state) {
  for (const int fact : state.F) {
    if (ft_arg(fact, 0) == rover && is_fact_of(kPosition, fact)) return mt1005.waypoints.index(ft_arg(fact, 1));
  }
  return -1;
}

bool take_step_with(const std::vector<int>& arguments) {
  const auto op = mt1005.op_with.find(arguments);
  return op != mt1005.op_with.end() && take_step(op->second);
}

// Takes no step and succeeds when from equals to. A failure on the way leaves the earlier steps
// taken, so the caller has to restore the progress.
bool travel(int rover, const Routes& routes, int from, int to) {
  if (routes.dist[from][to] == kNoRoute) return false;
  for (int here = from; here != to; here = routes.next[here][to]) {
    const int next = routes.next[here][to];
    if (!take_step_with({rover, mt1005.waypoints.object(here), mt1005.waypoints.object(next)})) return false;
  }
  return true;
}

// A detour is worth it when the rover can reach the sun, and comes back with more than it has now.
void recharge_if_worthwhile(int rover) {
  const int here = waypoint_of(rover, dis_ginitial_state);
  if (mt1005.rovers.index(rover) < 0 || here < 0) return;
  const Routes& routes = mt1005.routes[mt1005.rovers.index(rover)];
  const auto need = static_cast<float>(routes.need[here]);
  const float energy = energy_in(dis_ginitial_state, routes);
  // With a need of 16, a rover at 10 cannot get to the sun. One at 30 goes, as it should return
  // with 80 - 16 = 64, and one at 64 or more stays. The way back is reckoned to cost as much as
  // the way out.
  if (energy < need || energy >= kFullBattery - need) return;

  const Progress before = Progress::now();
  const int sun = routes.nearest[here];
  const bool done = travel(rover, routes, here, sun) && take_step_with({rover, mt1005.waypoints.object(sun)}) &&
                    travel(rover, routes, sun, here);
  if (!done) before.restore();
}

// The detours take the place of the sub-plan's own recharges.
bool replay_with_detours(const std::vector<int>& steps) {
  return std::ranges::all_of(steps, [&](int op) {
    // The rover is the one in the plan's last step, whichever rover the current step moves. An
    // empty plan never gets here, so back() has an element to return.
    recharge_if_worthwhile(op_arg(steps.back(), 0));
    return kRecharge(gop_conn[op].name) || take_step(op);
  });
}

}  // namespace

void solve1005mt1() {
  constructmt1005();
  model_hooks.check_power = check_power;
  Brel.planning_technique = PlanningTechnique::BestFirst;
  use_settings({});
  for (const int goal : saved_dis_gflogic_goal) {
    const Progress before = Progress::now();
    if (!solve_goal(goal)) return;
    // A copy, so that the replay does not depend on what later planning does to the global.
    const std::vector<int> steps = dis_gplan_ops;
    before.restore();
    if (!replay_with_detours(steps)) return;
  }
}

bool check_power(const dis_State& state, float& power) {
  power = 0;
  if (!mt1005.filters_states) return true;
  for (int rover = 0; rover < mt1005.rovers.size(); ++rover) {
    const int here = waypoint_of(mt1005.rovers.object(rover), state);
    if (here < 0) continue;
    const auto need = static_cast<float>(mt1005.routes[rover].need[here]);
    // Without any sunny waypoint the need is kNoRoute, which a normal charge cannot meet.
    // Otherwise the needs add up: rovers 8 and 16 away from the sun give a power of 24.
    if (need > energy_in(state, mt1005.routes[rover])) return false;
    power += need;
  }
  return true;
}

}  // namespace korvex::rovers
