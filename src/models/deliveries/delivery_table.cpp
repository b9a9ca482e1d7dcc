/*
 * Gathers packages, trucks and their places from the start state, the constraint records and the
 * goals into one table, then splits the packages by deadline or by truck. constructg1002 fills the
 * table in passes where a later one may overwrite an earlier one, so their order decides which
 * source wins. partition and cluster leave the table unchanged and return package numbers, which
 * index table.package.
 */
#include "models/deliveries/delivery_table.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "numfront/state.h"
#include "pddl/grounding/initial_state.h"
#include "support/brel.h"

namespace korvex::deliveries {
namespace {

constexpr NamePattern kAtDestination{"AT-???????????"};  // (AT-DESTINATION package location)
constexpr float kFar = 1e8;
constexpr float kPickUpWeight = 3;

float time_step_of(int delivered) { return static_cast<float>(trailing_number(ft_argn(delivered, 2)).value_or(0)); }

void read_positions(DeliveryTable& table) {
  for (const int fact : dis_ginitial_state.F) {
    if (!is_fact_of(kAt, fact)) continue;
    if (const int truck = table.trucks.index(ft_arg(fact, 0)); truck >= 0)
      table.truck_location[truck] = ft_arg(fact, 1);
    if (const int package = table.package_of(fact); package >= 0) table.package[package].origin = ft_arg(fact, 1);
  }
}

// The last record about a package wins.
void read_preferred_deadlines(DeliveryTable& table) {
  const ConKind kind = Brel.durative_actions ? ConKind::Within : ConKind::AtEnd;
  for (const dis_ConConn& constraint : dis_gcon_conn) {
    const std::optional<int> fact = first_precondition(constraint);
    if (constraint.connective != kind || !fact || table.package_of(*fact) < 0) continue;
    // Without durations the due step is one less than the step named: a fact with step 5 gives 4,
    // so partition places its package ahead of one whose goal names step 5.
    Package& package = table.package[table.package_of(*fact)];
    package.preferred_goal = fact;
    package.destination = ft_arg(*fact, 1);
    package.due_time = Brel.durative_actions ? constraint.time1 : time_step_of(*fact) - 1;
  }
}

// Must run after the preferences, so that a goal's destination replaces a preferred one. A goal
// that names no time step leaves the deadline found before.
void read_goals(DeliveryTable& table) {
  for (const int goal : saved_dis_gflogic_goal) {
    const bool is_delivery = is_fact_of(kDelivered, goal);
    if (table.package_of(goal) < 0 || !(is_delivery || is_fact_of(kAtDestination, goal))) continue;
    Package& package = table.package[table.package_of(goal)];
    package.destination = ft_arg(goal, 1);
    if (is_delivery && !Brel.durative_actions) package.due_time = time_step_of(goal);
  }
}

float distance(int from, int to) {
  if (from == to) return 0;
  const int function = find_function(kDistance);
  return function < 0 ? kFar : initial_value({function, {from, to}}).value_or(kFar);
}

// A truck 2 from the origin and 5 from the destination scores 3 * 2 + 5 = 11; with the two swapped
// it scores 17.
float distance_metric(const Package& package, int truck_location) {
  return kPickUpWeight * distance(package.origin, truck_location) + distance(package.destination, truck_location);
}

}  // namespace

int DeliveryTable::package_of(int fact) const { return packages.index(ft_arg(fact, 0)); }

DeliveryTable constructg1002() {
  DeliveryTable table;
  // Stays as the due time of a package for which no deadline is read; with 10 time objects it is
  // 9.
  const float last_time = Brel.durative_actions ? kFar : static_cast<float>(Numbering(kTimeType).size() - 1);
  table.truck_location.assign(table.trucks.size(), -1);
  table.package.assign(table.packages.size(), {.due_time = last_time});
  read_positions(table);
  read_preferred_deadlines(table);
  read_goals(table);
  return table;
}

Groups partition(const DeliveryTable& table) {
  std::map<float, std::vector<int>> by_deadline;
  for (int package = 0; package < table.packages.size(); ++package) {
    by_deadline[table.package[package].due_time].push_back(package);
  }
  Groups levels;
  for (const auto& [deadline, packages] : by_deadline) levels.push_back(packages);
  return levels;
}

Groups cluster(const DeliveryTable& table) {
  Groups loads(table.trucks.size());
  std::vector<int> left(table.packages.size());
  std::iota(left.begin(), left.end(), 0);
  // Testing loads also keeps the modulo from dividing by zero. With 2 trucks and 5 packages the
  // loads get 3 and 2. Ties go to the lowest package number, because erase keeps left in ascending
  // order.
  for (int turn = 0; !left.empty() && !loads.empty(); ++turn) {
    const int truck = turn % size_of(loads);
    const auto nearest = std::ranges::min_element(
        left, {}, [&](int package) { return distance_metric(table.package[package], table.truck_location[truck]); });
    loads[truck].push_back(*nearest);
    left.erase(nearest);
  }
  return loads;
}

}  // namespace korvex::deliveries
