/*
 * Completes a recorded pair of predicates into masters and slaves, and later uses the first such
 * group to swap a goal on a master for one on a slave. `generate_accompany_group` looks for an
 * operator with two adds on the predicates, takes from its precondition the relation that links
 * the two and reads the owners from that relation's initial facts.
 * `transform_goal_into_slave_fact` measures distances on the transition graphs and uses up slaves
 * through `avail`, so its results depend on the order of the calls.
 */
#include "numsearch/analysis/accompany_groups.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <set>

#include "numfront/state.h"
#include "numsearch/analysis/transition_graphs.h"
#include "pddl/ground_task.h"
#include "pddl/grounding/initial_state.h"
#include "pddl/grounding/lifted_task.h"

namespace korvex {
namespace {

// Also marks a node that `count_moves` has not visited yet.
constexpr int kUnreachable = 65535;

// Only the first two arguments of an atom count here.
constexpr int other_place(int place) { return 1 - place; }

// One atom of a pair, with the place of the argument that it shares with the other.
struct PairedAtom {
  Fact atom;
  int shared_place = 0;

  int own_argument() const { return atom.args[other_place(shared_place)]; }
};

using AtomPair = std::array<PairedAtom, 2>;

std::optional<AtomPair> pair_up(const Fact& master, const Fact& slave) {
  if (arity_of(master) < 2 || arity_of(slave) < 2) return std::nullopt;
  // Equal places are tried before crossed ones, and the first match counts. For (?c ?d) and (?c
  // ?a) that is place 0 in both, which leaves ?d and ?a as the own arguments.
  for (const auto& [master_place, slave_place] : {std::pair{0, 0}, {1, 1}, {0, 1}, {1, 0}}) {
    if (master.args[master_place] == slave.args[slave_place])
      return AtomPair{{{master, master_place}, {slave, slave_place}}};
  }
  return std::nullopt;
}

// The first operator with exactly two adds on the pair's predicates. These become the pair's atoms.
const Operator* adopt_linking_operator(AtomPair& pair) {
  for (const Operator& op : goperators) {
    // The matching works on a copy, so an operator with another number of adds leaves `pair`
    // untouched. Only the atoms change; the shared places stay as `pair_up` set them.
    AtomPair stated = pair;
    int adds = 0;
    for (const Effect& effect : op.effects) {
      for (const Literal& literal : effect.effects) {
        for (PairedAtom& side : stated) {
          if (literal.negated || literal.fact.predicate != side.atom.predicate) continue;
          side.atom = literal.fact;
          ++adds;
        }
      }
    }
    if (adds != 2) continue;
    pair = stated;
    return &op;
  }
  return nullptr;
}

// A constant, or a variable numbered past the operator's parameters, has no type here.
int parameter_type(const Operator& op, int argument) {
  const bool is_parameter = is_variable(argument) && decode_variable(argument) < size_of(op.vars);
  return is_parameter ? op.vars[decode_variable(argument)].type : kNoType;
}

const Fact* find_link_precondition(const Operator& op, int one, int other) {
  for (const WffNode& conjunct : conjuncts_of(op.preconds)) {
    if (!conjunct.is(Connective::Atom) || arity_of(conjunct.fact) < 2) continue;
    // The order of the two arguments does not matter: an atom on (?a ?d) also links ?d and ?a.
    if (std::minmax(conjunct.fact.args[0], conjunct.fact.args[1]) == std::minmax(one, other)) return &conjunct.fact;
  }
  return nullptr;
}

using Link = std::array<int, 2>;

std::vector<Link> initial_links(int predicate, std::array<int, 2> types) {
  std::vector<Link> links;
  for (const Fact& fact : ginitial_predicate[predicate]) {
    if (gis_member(fact.args[0], types[0]) && gis_member(fact.args[1], types[1]))
      links.push_back({fact.args[0], fact.args[1]});
  }
  return links;
}

bool repeats_an_object(const std::vector<Link>& links, int place) {
  std::set<int> seen;
  return std::ranges::any_of(links, [&](const Link& link) { return !seen.insert(link[place]).second; });
}

void orient(AccompanyGroup& group, const Operator& op, AtomPair pair) {
  // The argument that the two atoms do not share tells which one belongs to the master. When
  // neither has the master's type, the recorded atoms and places stay.
  if (parameter_type(op, pair[0].own_argument()) != group.master_type) std::swap(pair[0], pair[1]);
  if (parameter_type(op, pair[0].own_argument()) != group.master_type) return;
  group.master_atom = pair[0].atom;
  group.master_pos = pair[0].shared_place;
  group.slave_atom = pair[1].atom;
  group.slave_pos = pair[1].shared_place;
}

void enter_slave(AccompanyGroup& group, int master_object, int slave) {
  auto master = std::ranges::find(group.masters, master_object, &Master::object);
  if (master == group.masters.end()) master = group.masters.insert(master, {master_object, {}});
  // A link met twice adds nothing: each slave stands once under its master, and masters keep the
  // order of first mention.
  if (std::ranges::count(master->slaves, slave, &Slave::object) == 0) master->slaves.push_back({slave});
}

int count_moves(const TransitiveGraph& graph, int start, int target) {
  std::vector<int> distance(graph.nodes.size(), kUnreachable);
  std::vector<int> queue = {start};
  distance[start] = 0;
  for (std::size_t next = 0; next < queue.size(); ++next) {
    for (const TransitiveEdge& edge : graph.edges_from(queue[next])) {
      if (distance[edge.to] != kUnreachable) continue;
      distance[edge.to] = distance[edge.from] + 1;
      queue.push_back(edge.to);
    }
  }
  return distance[target];
}

// The graphs of the first invariant group serve as the map of the slaves.
int distance_between(int start_object, int target_object, int place) {
  for (const TransitiveGraph& graph : transitiveGraph) {
    if (graph.group_id != 0) continue;
    const auto node_with = [&](int object) {
      const auto found = std::ranges::find(graph.nodes, object, [&](int fact) { return ft_arg(fact, place); });
      return found == graph.nodes.end() ? -1 : graph.node_of(*found);
    };
    const int start = node_with(start_object);
    const int target = node_with(target_object);
    // The first graph with both objects decides, even when it has no path between them.
    if (start >= 0 && target >= 0) return count_moves(graph, start, target);
  }
  return kUnreachable;
}

Slave* nearest_available_slave(Master& master, int start_object, int place) {
  Slave* nearest = nullptr;
  int shortest = 0;
  for (Slave& slave : master.slaves) {
    if (!slave.avail) continue;
    const int distance = distance_between(start_object, slave.object, place);
    // A tie goes to the earlier slave. An unreachable slave can still be chosen when no nearer one
    // is available, so null means that none is available at all.
    if (nearest && distance >= shortest) continue;
    nearest = &slave;
    shortest = distance;
  }
  return nearest;
}

}  // namespace

void generate_accompany_group(AccompanyGroup& group) {
  std::optional<AtomPair> pair = pair_up(group.master_atom, group.slave_atom);
  if (!pair) return;
  // Taken before `adopt_linking_operator` replaces the atoms, so the link is sought by the
  // arguments of the recorded ones.
  const int master_argument = pair->front().own_argument();
  const int slave_argument = pair->back().own_argument();
  const Operator* op = adopt_linking_operator(*pair);
  const Fact* link = op ? find_link_precondition(*op, master_argument, slave_argument) : nullptr;
  if (!link) return;
  const std::array types = {parameter_type(*op, link->args[0]), parameter_type(*op, link->args[1])};
  if (contains(types, kNoType)) return;

  // A master has several slaves, but a slave only one master.
  const std::vector<Link> links = initial_links(link->predicate, types);
  // For links (a1 d1) and (a2 d1) only the second place repeats an object, so the type at that
  // place is the master's. When both places repeat or neither does, the direction is open and the
  // group stays without masters.
  const bool first_repeats = repeats_an_object(links, 0);
  if (first_repeats == repeats_an_object(links, 1)) return;
  group.master_type = first_repeats ? types[0] : types[1];
  group.slave_type = first_repeats ? types[1] : types[0];
  group.valid = group.master_type != group.slave_type;
  orient(group, *op, *pair);

  const int master_place = index_of(types, group.master_type);
  for (const Link& objects : links) enter_slave(group, objects[master_place], objects[other_place(master_place)]);
}

int get_acc_master_object_index_by_slave(const AccompanyGroup& group, int slave) {
  for (int master = 0; master < size_of(group.masters); ++master) {
    if (std::ranges::count(group.masters[master].slaves, slave, &Slave::object) > 0) return master;
  }
  return -1;
}

void acc_mark_unavail_slave_object(AccompanyGroup& group, int slave) {
  const int master = get_acc_master_object_index_by_slave(group, slave);
  if (master >= 0) std::ranges::find(group.masters[master].slaves, slave, &Slave::object)->avail = false;
}

int transform_goal_into_slave_fact(int fact) {
  if (accompanyGroup.empty()) return fact;
  AccompanyGroup& group = accompanyGroup.front();
  const Fact& goal = grelevant_facts[fact];
  const auto master = std::ranges::find(group.masters, goal.args[other_place(group.master_pos)], &Master::object);
  if (goal.predicate != group.master_atom.predicate || master == group.masters.end()) return fact;

  const int slave_place = other_place(group.slave_pos);
  const auto places_the_object = [&](const Fact& other) {
    return other.predicate == group.slave_atom.predicate && other.args[group.slave_pos] == goal.args[group.master_pos];
  };
  const std::vector<int>& state = dis_ginitial_state.F;
  // Searched from the end, so of several facts that place the object the last one gives the
  // starting point.
  const auto start =
      std::find_if(state.rbegin(), state.rend(), [&](int ft) { return places_the_object(grelevant_facts[ft]); });
  if (start == state.rend()) {
    std::printf("IMPOSSIBLE ERROR. MAYBE ERROR HERE.");
    return fact;
  }

  Slave* slave = nearest_available_slave(*master, ft_arg(*start, slave_place), slave_place);
  if (!slave) return fact;
  const auto result = std::ranges::find_if(grelevant_facts, [&](const Fact& other) {
    return places_the_object(other) && other.args[slave_place] == slave->object;
  });
  if (result == grelevant_facts.end()) {
    std::printf("NOT ENOUGH FOR A slave_goal schedule. Maybe something wrong here.\n");
    return fact;
  }
  // Taken only now that the fact is found, so the failures above leave the slave available.
  slave->avail = false;
  return static_cast<int>(result - grelevant_facts.begin());
}

void reduce_master_fact_in_state(std::span<int> facts) {
  // Each call can take a slave: of two goals on one master, the later one gets the slave nearest
  // to its object's start, and the earlier one chooses among those that are left.
  for (auto fact = facts.rbegin(); fact != facts.rend(); ++fact) *fact = transform_goal_into_slave_fact(*fact);
}

}  // namespace korvex
