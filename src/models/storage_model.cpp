// Hoists move crates out of containers into depots, each of which has a few areas. Preferences and
// constraints speak of depots, so the model chooses a depot with room for every crate, and then
// aims at particular areas, the farthest first, so that no crate blocks the way of another.
#include <algorithm>
#include <cstdio>
#include <optional>

#include "constraints/compatibility.h"
#include "models/frame.h"
#include "models/models.h"
#include "numsearch/analysis/accompany_groups.h"
#include "numsearch/analysis/invariants.h"
#include "numsearch/analysis/transition_graphs.h"
#include "partition/generic/state_groups.h"
#include "partition/task_reading.h"
#include "pddl/domain_queries.h"
#include "pddl/grounding/name_tables.h"
#include "support/brel.h"

namespace korvex {
namespace {

constexpr NamePattern kAt{"AT*"};  // (AT hoist area)

constexpr double kUnacceptableViolation = 1e9;

using Configuration = std::vector<int>;

// The smallest named type of an object.
int own_type(int object) {
  int smallest = kAllObjectsType;
  for (int type = 0; type < size_of(gtypes) && !gtypes[type].name.empty(); ++type) {
    if (gis_member(object, type) && gtypes[type].consts.size() <= gtypes[smallest].consts.size()) smallest = type;
  }
  return smallest;
}

// What puts a crate or an area in a place, (IN crate place): the predicate that the accompany group
// pairs with the one that puts a crate on an area.
NamePattern place_predicate() {
  if (accompanyGroup.empty()) return {};
  return {gpredicates[accompanyGroup.front().master_atom.predicate].name};
}

// Whether a crate, not an area, is in this place at the start, as it is in a container.
bool holds_a_crate(int place, const AccompanyGroup& areas, NamePattern in) {
  return std::ranges::any_of(dis_ginitial_state.F, [&](int fact) {
    return is_fact_of(in, fact) && ft_arg(fact, 1) == place && !gis_member(ft_arg(fact, 0), areas.slave_type);
  });
}

// The places and the room that is left in them. Crates start in containers and go to depots, so the
// depots are the places with areas that hold no crate at the start.
class Places {
 public:
  Places() : room_(gconstants.size()) {
    if (accompanyGroup.empty() || accompanyGroup.front().masters.empty()) return;
    const AccompanyGroup& areas = accompanyGroup.front();
    for (const Master& master : areas.masters) room_[master.object] = size_of(master.slaves);
    const auto depot = std::ranges::find_if(
        areas.masters, [&](const Master& master) { return !holds_a_crate(master.object, areas, in_); });
    if (depot != areas.masters.end()) depots_ = gtypes[own_type(depot->object)].consts;
  }

  int num_depots() const { return size_of(depots_); }

  // These three are about the place that a fact puts its crate in.
  int depot_of(int fact) const { return index_of(depots_, ft_arg(fact, 1)); }
  bool has_room(int fact) const { return is_fact_of(in_, fact) && room_[ft_arg(fact, 1)] > 0; }
  void fill(int fact) { use_one_area(ft_arg(fact, 1)); }

  void use_one_area(int place) { --room_[place]; }

 private:
  NamePattern in_ = place_predicate();
  std::vector<int> room_;  // by object
  std::vector<int> depots_;
};

// The state groups, one for each object, of the first invariant with such a predicate.
std::vector<const TransitiveGraph*> groups_with(NamePattern predicate) {
  const auto invariant = std::ranges::find_if(invariantGroup, [&](const InvariantGroup& group) {
    return std::ranges::any_of(group.elements, [&](const InvariantElement& element) {
      return element.arg_pos == 0 && predicate(gpredicates[element.atom.predicate].name);
    });
  });
  std::vector<const TransitiveGraph*> groups;
  for (const TransitiveGraph& group : transitiveGraph) {
    if (group.group_id == invariant - invariantGroup.begin()) groups.push_back(&group);
  }
  return groups;
}

// Spreads the crates over the depots. The turn passes on at every fact that offers no room.
Configuration get_optimal_config_1003cp() {
  Places places;
  Configuration configuration;
  if (places.num_depots() == 0) return configuration;
  int turn = -1;
  for (const TransitiveGraph* crate : groups_with(place_predicate())) {
    for (const int fact : crate->nodes) {
      const int depot = places.depot_of(fact);
      if (depot < 0 || !places.has_room(fact)) {
        turn = (turn + 1) % places.num_depots();
      } else if (turn == -1 || turn == depot) {
        turn = depot;
        places.fill(fact);
        configuration.push_back(fact);
        break;
      }
    }
  }
  return configuration;
}

// The weight of the final-state and `always` records that these facts alone do not satisfy. A
// negated condition counts as met when its fact is among them.
double calculate_violation_storage(const std::vector<bool>& chosen) {
  const auto is_chosen = [&](int need) {
    const int fact = positive_fact(need);
    return fact >= 0 && chosen[fact];
  };
  const auto is_met = [&](int achiever) { return std::ranges::all_of(dis_gef_conn[achiever].PC, is_chosen); };
  double violation = 0;
  for (const dis_ConConn& constraint : dis_gcon_conn) {
    const bool counts = constraint.connective == ConKind::AtEnd || constraint.connective == ConKind::Always;
    if (counts && std::ranges::none_of(constraint.achievers, is_met)) violation += constraint.weight;
  }
  return violation;
}

// The containers with room up to the first depot with room. Each gives up an area, chosen or not.
std::vector<int> reserve_candidates(const TransitiveGraph& crate, Places& places) {
  std::vector<int> candidates;
  for (const int fact : crate.nodes) {
    if (!places.has_room(fact)) continue;
    candidates.push_back(fact);
    places.fill(fact);
    if (places.depot_of(fact) >= 0) break;
  }
  return candidates;
}

// The candidate that goes best with the facts chosen so far; the first of equally good ones.
std::optional<int> least_violating(const std::vector<int>& candidates, std::vector<bool>& chosen) {
  std::optional<int> best;
  double least = kUnacceptableViolation;
  for (const int fact : candidates) {
    chosen[fact] = true;
    const double violation = calculate_violation_storage(chosen);
    chosen[fact] = false;
    if (violation >= least) continue;
    least = violation;
    best = fact;
  }
  return best;
}

Configuration get_optimal_config_1003sp() {
  Places places;
  Configuration configuration;
  std::vector<bool> chosen(grelevant_facts.size());
  for (const TransitiveGraph* crate : groups_with(place_predicate())) {
    const std::vector<int> candidates = reserve_candidates(*crate, places);
    if (candidates.empty()) continue;
    if (const std::optional<int> fact = least_violating(candidates, chosen)) {
      configuration.push_back(*fact);
      chosen[*fact] = true;
    } else {
      std::printf("ERROR");
    }
  }
  return configuration;
}

// Each hoist has to lift a crate at some time: one such fact for each, with different crates.
Configuration generate_intermidate_goal() {
  Configuration goals;
  std::vector<int> taken;
  for (const dis_ConConn& constraint : dis_gcon_conn) {
    if (constraint.connective != ConKind::Sometime) continue;
    for (int achiever = 0; achiever < constraint.n_all(); ++achiever) {
      const std::optional<int> fact = first_precondition(constraint, achiever);
      if (!fact || !push_unique(taken, ft_arg(*fact, 1))) continue;
      goals.push_back(*fact);
      break;
    }
  }
  return goals;
}

// Gives each hoist an area of a depot to end in.
Configuration park_hoists(AccompanyGroup& areas, Places& places) {
  Configuration parking;
  std::vector<int> taken;
  for (const TransitiveGraph* hoist : groups_with(kAt)) {
    const auto spot = std::ranges::find_if(hoist->nodes, [&](int fact) {
      const int area = ft_arg(fact, 1);
      return area >= 0 && gis_member(area, areas.slave_type) && !contains(taken, area);
    });
    if (spot == hoist->nodes.end()) continue;
    const int area = ft_arg(*spot, 1);
    parking.push_back(*spot);
    taken.push_back(area);
    acc_mark_unavail_slave_object(areas, area);
    if (const int master = get_acc_master_object_index_by_slave(areas, area); master >= 0) {
      places.use_one_area(areas.masters[master].object);
    } else {
      std::printf("critical error here. Can not find any depot as master object.");
    }
  }
  return parking;
}

// A depot with room where no crate stands that this one is kept apart from, since areas touch only
// within a depot; else any depot with room; else any place with room.
std::optional<int> place_for(const TransitiveGraph& crate, const Places& places, const Configuration& placed,
                             const KeptApart& kept_apart) {
  const auto has_room = [&](int fact) { return places.has_room(fact); };
  const auto in_a_depot = [&](int fact) { return has_room(fact) && places.depot_of(fact) >= 0; };
  const auto among_compatible = [&](int fact) {
    return std::ranges::none_of(placed, [&](int other) {
      return ft_arg(other, 1) == ft_arg(fact, 1) && kept_apart(ft_arg(fact, 0), ft_arg(other, 0));
    });
  };
  auto place = std::ranges::find_if(crate.nodes, [&](int fact) { return in_a_depot(fact) && among_compatible(fact); });
  if (place == crate.nodes.end()) place = std::ranges::find_if(crate.nodes, in_a_depot);
  if (place == crate.nodes.end()) place = std::ranges::find_if(crate.nodes, has_room);
  if (place == crate.nodes.end()) return std::nullopt;
  return *place;
}

Configuration get_optimal_config_1003tc() {
  if (accompanyGroup.empty()) return {};
  Places places;
  const Configuration parking = park_hoists(accompanyGroup.front(), places);
  const KeptApart kept_apart;
  Configuration configuration;
  for (const TransitiveGraph* crate : groups_with(place_predicate())) {
    const std::optional<int> place = place_for(*crate, places, configuration, kept_apart);
    if (!place) continue;
    places.fill(*place);
    configuration.push_back(*place);
  }
  append(configuration, parking);
  return configuration;
}

void plan_for_areas(int best_first_budget = kLargeBudget) {
  reduce_master_fact_in_state(saved_dis_gflogic_goal);
  solve_saved_goals_incrementally(best_first_budget);
}

// What has to happen at some time comes first and is undone again; then the crates are stored.
void solve1003tc() {
  Configuration start = dis_ginitial_state.F;
  std::erase_if(start, [](int fact) { return ft_predicate_name(fact).starts_with('_') || is_negated_fact(fact); });
  solve_incrementally(generate_intermidate_goal());
  solve_incrementally(start);
  saved_dis_gflogic_goal = get_optimal_config_1003tc();
  plan_for_areas();
}

// The variant with durations and hard constraints alone, which parks the hoists before it plans.
bool parks_hoists() { return Brel.constraints && Brel.durative_actions && !Brel.preferences; }

}  // namespace

// A drop puts a crate on an area and in the area's place, (ON crate area) and (IN crate place), of
// which it requires the second for the area. The accompany groups of these two predicates are what
// the model reads; only with durations and constraints does it read the hoists' AT positions too.
bool has_storage_structure(const ParsedTask& task) {
  const auto binary_adds = [&](const PlOperator& op) {
    std::vector<const Declaration*> added;
    for (const Declaration& predicate : task.gparse_predicates) {
      if (predicate.args.size() == 2 && adds(op, NamePattern{predicate.name})) added.push_back(&predicate);
    }
    return added;
  };
  const auto puts_down = [&](const PlOperator& op) {
    const std::vector<const Declaration*> added = binary_adds(op);
    return added.size() == 2 && needs(op, NamePattern{added[0]->name}) != needs(op, NamePattern{added[1]->name});
  };
  return std::ranges::any_of(task.gloaded_ops, puts_down) &&
         (!parks_hoists() || (declares(task.gparse_predicates, kAt, {kAnyName, kAnyName}) && has_move(task, kAt)));
}

void model1003() {
  if (Brel.preferences && Brel.constraints) {
    if (Brel.durative_actions) saved_dis_gflogic_goal.clear();
    append(saved_dis_gflogic_goal, get_optimal_config_1003cp());
  } else if (Brel.preferences && !Brel.durative_actions) {
    append(saved_dis_gflogic_goal, get_optimal_config_1003sp());
    return plan_for_areas(0);
  } else if (parks_hoists()) {
    return solve1003tc();
  }
  plan_for_areas();
}

}  // namespace korvex
