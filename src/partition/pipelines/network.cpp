/*
 * Builds the shared `network` from static facts and a start state, and reads from any state where
 * the batches are. Areas become group numbers, and most other tables are indexed by these, by fact
 * or by object. `build_symmetry` has to run before `Positions::read` is used elsewhere, since
 * reading relies on the fact kinds and groups. A pipe's content is kept as links from each object
 * to the batch behind it, and is walked when asked for.
 */
#include "partition/pipelines/network.h"

#include <algorithm>
#include <ranges>

#include "pddl/ground_task.h"
#include "pddl/grounding/initial_state.h"
#include "pddl/grounding/name_tables.h"
#include "support/containers.h"

namespace korvex::pipelines {
namespace {

using Kind = Network::Kind;

int find_static(NamePattern name, int arity) {
  const auto found = std::ranges::find_if(gpredicates, [&](const PredicateEntry& predicate) {
    return predicate.is_static() && predicate.arity() == arity && name(predicate.name);
  });
  return found == gpredicates.end() ? kNone : static_cast<int>(found - gpredicates.begin());
}

std::span<const Fact> static_facts(NamePattern name, int arity) {
  const int predicate = find_static(name, arity);
  // Without such a predicate the span is empty, so loops over it do nothing.
  return predicate == kNone ? std::span<const Fact>() : ginitial_predicate[predicate];
}

Kind kind_of(int fact) {
  const std::string_view name = ft_predicate_name(fact);
  if (ft_arity(fact) != 2) return Kind::Other;
  return kLocation(name) ? Kind::Location : kFirst(name) ? Kind::First : kFollow(name) ? Kind::Follow : Kind::Other;
}

// The areas stand in the order in which the most mobile batch can be at them.
void find_groups() {
  std::vector<int> reach(gconstants.size());
  std::vector<int> locations;
  for (int fact = 0; fact < size_of(grelevant_facts); ++fact) {
    // Added for every fact, before any is skipped, so that the position in `kind` is the fact
    // number.
    network.kind.push_back(kind_of(fact));
    network.has_long_pipes |= ft_arity(fact) == 1 && kMode(ft_predicate_name(fact));
    if (network.kind.back() != Kind::Location) continue;
    locations.push_back(fact);
    network.location_predicate = grelevant_facts[fact].predicate;
    ++reach[ft_arg(fact, 0)];
  }
  // Sorts by descending number of locations, then by batch. If batch 7 has 4 locations and batch 3
  // has 2, the areas of 7 are numbered first, and 3 adds only those not yet listed.
  std::ranges::stable_sort(locations, {},
                           [&](int fact) { return std::pair(-reach[ft_arg(fact, 0)], ft_arg(fact, 0)); });
  network.group_by_fact.assign(grelevant_facts.size(), kNone);
  for (const int fact : locations) {
    push_unique(network.areas, ft_arg(fact, 1));
    network.group_by_fact[fact] = index_of(network.areas, ft_arg(fact, 1));
  }
}

void fact_connection(const dis_State& start) {
  Positions positions;
  positions.read(start);
  for (const Fact& link : static_facts(kConnect, 3)) {
    Connector connector = {link.args[2], index_of(network.areas, link.args[0]), index_of(network.areas, link.args[1])};
    // The length is the number of batches in the pipe at the start. A pipe that is empty then, or
    // that has an end outside the known areas, is left out.
    connector.length = size_of(positions.chain_in(connector).batches);
    if (connector.length > 0 && !connector.touches(kNone)) network.connectors.push_back(connector);
  }
}

void collect_symm_group_rank() {
  network.SymmGroupType.assign(network.areas.size(), std::vector<int>(gconstants.size()));
  for (const Fact& slot : static_facts(kTankSlot, 3)) {
    // Set by any slot at all, even one whose area has no group and is not counted.
    network.SymmCompart = true;
    if (const int group = index_of(network.areas, slot.args[2]); group != kNone)
      ++network.SymmGroupType[group][slot.args[1]];
  }
}

}  // namespace

int Network::location_fact(int batch, int group) const {
  return find_relevant_fact(location_predicate, {batch, areas[group]});
}

// The last one wins where two pipes join the same areas.
const Connector* Network::between(int group, int other) const {
  for (const Connector& connector : std::views::reverse(connectors)) {
    if (connector.touches(group) && connector.other_end(group) == other) return &connector;
  }
  return nullptr;
}

bool Network::may_touch(int batch, int other) const {
  // A task without this predicate puts no limit on which products may meet.
  return may_touch_predicate == kNone || initially_true({may_touch_predicate, {product[batch], product[other]}});
}

void build_symmetry(const dis_State& start) {
  network.product.resize(gconstants.size());
  for (const Fact& fact : static_facts(kProduct, 2)) network.product[fact.args[0]] = fact.args[1];
  network.may_touch_predicate = find_static(kMayTouch, 2);
  // Must come before the two calls below: both look up areas, and the first also reads positions
  // through the fact kinds and groups.
  find_groups();
  fact_connection(start);
  collect_symm_group_rank();
}

void Positions::read(const dis_State& state) {
  group_.assign(gconstants.size(), kNone);
  behind_.assign(gconstants.size(), kNone);
  facts_at_.resize(network.areas.size());
  // Clears the inner lists one by one, so that repeated reads can reuse their memory.
  for (std::vector<int>& facts : facts_at_) facts.clear();
  for (const int fact : state.F) {
    if (network.kind[fact] == Kind::Other) continue;
    const Arguments& args = grelevant_facts[fact].args;
    if (network.kind[fact] != Kind::Location) {
      // Both kinds of fact fit one table: the first batch is stored behind its pipe, and each
      // further batch behind the one before it. The walk can therefore start at the pipe and treat
      // every link alike.
      behind_[args[1]] = args[0];
      continue;
    }
    group_[args[0]] = network.find_symm_group(fact);
    facts_at_[group_[args[0]]].push_back(fact);
  }
}

const Chain& Positions::chain_in(const Connector& connector) {
  // The chain is one buffer used again by each call, and it points to the connector passed in.
  // Copy it before asking for another, and keep the connector alive meanwhile.
  chain_.connector = &connector;
  chain_.batches.clear();
  // The bound ends the walk where a damaged task has its batches in a circle.
  for (int batch = behind_[connector.pipe]; batch != kNone && chain_.batches.size() < behind_.size();
       batch = behind_[batch]) {
    chain_.batches.push_back(batch);
  }
  return chain_;
}

const Chain& Positions::lian_symm_groups(int batch) {
  for (const Connector& connector : network.connectors) {
    if (contains(chain_in(connector).batches, batch)) return chain_;
  }
  // A null connector says that the batch is in no pipe. The batches are then left over from the
  // last pipe walked, so test the connector first.
  chain_.connector = nullptr;
  return chain_;
}

}  // namespace korvex::pipelines
