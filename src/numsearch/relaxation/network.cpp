/*
 * Turns the task's effects, facts and fluents into the flat lists of a `Network`. A `Selection`
 * marks what goes in: the whole network takes every usable effect, while a focused one takes what
 * a backward walk reaches from its goals. `NetworkBuilder` then makes triggers for the selected
 * effects, counts their conditions, and lists what each trigger adds, raises or assigns.
 */
#include "numsearch/relaxation/network.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "numfront/priority.h"
#include "numsearch/relaxation/joins.h"
#include "numsearch/search_tables.h"
#include "support/brel.h"
#include "support/containers.h"

namespace korvex {
namespace {

// What goes into a network, each by its number.
struct Selection {
  std::vector<std::uint8_t> effects;
  std::vector<std::uint8_t> facts;
  std::vector<std::uint8_t> fluents;

  explicit Selection(bool all)
      : effects(dis_gef_conn.size(), all), facts(dis_gft_conn.size(), all), fluents(dis_gfl_conn.size(), all) {}
};

template <class Update>
bool can_raise(const Update& increase) {
  // An amount taken from another fluent is unknown here, so it is kept. A constant of 0 or less
  // can go.
  return increase.fl_ != kNoFluent || increase.c > 0;
}

// Selects everything that some facts and fluents depend on.
class BackwardWalk {
 public:
  explicit BackwardWalk(const Network& whole) : whole_(whole) {}

  void want_fact(int fact) { want(fact, selection_.facts, open_facts_); }

  void want_fluent(int fl) {
    if (fl != kNoFluent) want(fl, selection_.fluents, open_fluents_);
  }

  // The result refers to a member, so the walk must outlive its use.
  const Selection& finish() {
    while (!open_facts_.empty() || !open_fluents_.empty()) {
      // The list is taken out before the loop because `want_effect` adds to `open_facts_` while it
      // runs.
      for (const int fact : std::exchange(open_facts_, {})) {
        for (const int ef : dis_gft_conn[fact].A) want_effect(ef);
      }
      for (const int fl : std::exchange(open_fluents_, {})) want_sources(dis_gfl_conn[fl]);
    }
    return selection_;
  }

 private:
  static void want(int number, std::vector<std::uint8_t>& selected, std::vector<int>& open) {
    // Marking a number as it is queued means that it is opened once at most, so cycles of effects
    // come to an end.
    if (!std::exchange(selected[number], true)) open.push_back(number);
  }

  void want_effect(int ef) {
    // An effect that the whole network leaves out stays out here too.
    if (whole_.trigger_of[ef] == Network::kIdleTrigger || std::exchange(selection_.effects[ef], true)) return;
    for (const int fact : preconditions_[ef]) want_fact(fact);
    if (!whole_.thresholds.has_items()) return;
    for (const NumericCondition& condition : dis_gef_conn[ef].f_PC) want_fluent(condition.fl);
  }

  void want_update(const FluentUpdate& update) {
    want_effect(update.ef);
    want_fluent(update.fl_);
  }

  void want_sources(const dis_FlConn& fluent) {
    // An artificial fluent depends on its parts, and any fluent on the effects that assign or
    // raise it, together with the fluents that supply the amounts.
    for (const LinearTerm& part : fluent.lnf) want_fluent(part.fl);
    for (const FluentUpdate& assign : fluent.AS) want_update(assign);
    for (const FluentUpdate& increase : fluent.IN) {
      if (can_raise(increase)) want_update(increase);
    }
  }

  const Network& whole_;
  const FlatLists<int>& preconditions_ = search_tables().preconditions;
  Selection selection_{false};
  std::vector<int> open_facts_;
  std::vector<int> open_fluents_;
};

// For each number below `end`, the lists that hold it.
FlatLists<int> inverted(const FlatLists<int>& lists, int end) {
  // Lists {4, 7} and {7} become {0} for number 4 and {0, 1} for number 7.
  FlatLists<int>::Entries entries;
  for (int list = 0; list < lists.size(); ++list) {
    for (const int number : lists[list]) entries.emplace_back(number, list);
  }
  return {end, entries};
}

// Good for one build, which moves the network out. The selection is held by reference and must
// last until then.
class NetworkBuilder {
 public:
  NetworkBuilder(const Selection& selection, bool share_triggers)
      : selection_(selection), share_triggers_(share_triggers), thresholds_(dis_gfl_conn.size()) {}

  Network build() && {
    network_.trigger_of.assign(dis_gef_conn.size(), Network::kIdleTrigger);
    network_.effect_of = {-1};
    // The idle trigger gets one condition that nothing ever counts off. Its empty precondition
    // list keeps `preconditions_` in step with the trigger numbers.
    network_.num_conditions = {1};
    preconditions_.push_back({});
    for (int ef = 0; ef < size_of(dis_gef_conn); ++ef) {
      if (selection_.effects[ef]) add_effect(ef);
    }
    // Joins depend on what triggers have in common, so every effect must have its trigger by now.
    add_fact_conditions();
    network_.adds = {network_.num_triggers(), adds_};
    network_.increases = {network_.num_triggers(), increases_};
    network_.assigns = {network_.num_triggers(), assigns_};
    add_fluents();
    return std::move(network_);
  }

 private:
  void add_effect(int ef) {
    const dis_EfConn& effect = dis_gef_conn[ef];
    // The trigger may already belong to an earlier effect, in which case the additions and updates
    // of both gather under it.
    const int trigger = trigger_for(ef);
    network_.trigger_of[ef] = trigger;
    for (const int fact : effect.A) {
      if (selection_.facts[fact]) adds_.emplace_back(trigger, fact);
    }
    for (const NumericUpdate& increase : effect.IN) {
      if (selection_.fluents[increase.fl] && can_raise(increase)) increases_.emplace_back(trigger, increase);
    }
    for (const NumericUpdate& assign : effect.AS) {
      if (selection_.fluents[assign.fl]) assigns_.emplace_back(trigger, assign);
    }
  }

  int trigger_for(int ef) {
    const std::span<const int> facts = tables_.preconditions[ef];
    const std::vector<NumericCondition>& bounds = dis_gef_conn[ef].f_PC;
    const int trigger = network_.num_triggers();
    if (share_triggers_ && bounds.empty()) {
      // The next free number is offered. If it is 5 and the key already has 2, the effect joins
      // trigger 2 and nothing is appended. The key covers facts only, so effects with numeric
      // bounds are kept apart.
      const int shared = by_preconditions_.find_or_insert(tables_.key_of(facts), trigger);
      if (shared != trigger) return shared;
    }
    network_.effect_of.push_back(ef);
    // Counts only the bounds for now; `add_fact_conditions` adds the rest.
    network_.num_conditions.push_back(size_of(bounds));
    // With no condition to count off, it would never be released, so it is listed separately.
    if (facts.empty() && bounds.empty()) network_.unconditional.push_back(trigger);
    preconditions_.push_back(facts);
    for (const NumericCondition& bound : bounds)
      thresholds_[bound.fl].push_back({least_value_meeting(bound.comp, bound.c), trigger});
    return trigger;
  }

  void add_fact_conditions() {
    const int num_facts = size_of(dis_gft_conn);
    const auto [joins, conditions] =
        share_triggers_ ? factor_out_joins(preconditions_, num_facts) : Factoring{{}, std::move(preconditions_)};
    for (int trigger = 0; trigger < conditions.size(); ++trigger) {
      // A join counts as one condition. An effect with one bound and four facts, three of them in
      // a join, waits for 1 + 2 = 3.
      network_.num_conditions[trigger] += size_of(conditions[trigger]);
    }
    for (int join = 0; join < joins.size(); ++join) network_.join_sizes.push_back(size_of(joins[join]));
    // Joins are numbered on from the facts: with 100 facts, join 2 is entry 102.
    network_.needers = inverted(conditions, num_facts + joins.size());
    network_.joins_of = inverted(joins, num_facts);
  }

  void add_fluents() {
    for (int fl = 0; fl < size_of(dis_gfl_conn); ++fl) {
      if (!selection_.fluents[fl]) continue;
      // No value meets a NaN threshold, and it would upset the sort. The condition stays in
      // `num_conditions`, so its trigger never fires.
      std::erase_if(thresholds_[fl], [](const Threshold& threshold) { return std::isnan(threshold.value); });
      // Stable, so equal thresholds stay in the order of their triggers.
      std::ranges::stable_sort(thresholds_[fl], {}, &Threshold::value);
      network_.fluents.push_back(fl);
      network_.thresholds.push_back(thresholds_[fl]);
    }
  }

  const SearchTables& tables_ = search_tables();
  const Selection& selection_;
  const bool share_triggers_;
  Network network_;
  KeyTable by_preconditions_;
  FlatLists<int> preconditions_;  // by trigger
  FlatLists<int>::Entries adds_;
  FlatLists<NumericUpdate>::Entries increases_;
  FlatLists<NumericUpdate>::Entries assigns_;
  std::vector<std::vector<Threshold>> thresholds_;  // by fluent
};

// Rounding makes a sum depend on the order in which its increases fire.
bool sums_increases(const Selection& selection) {
  for (int fl = 0; fl < size_of(dis_gfl_conn); ++fl) {
    if (selection.fluents[fl] && std::ranges::any_of(dis_gfl_conn[fl].IN, can_raise<FluentUpdate>)) return true;
  }
  return false;
}

}  // namespace

Network whole_network(int num_ops) {
  Selection selection(true);
  for (int ef = 0; ef < size_of(dis_gef_conn); ++ef) {
    const dis_EfConn& effect = dis_gef_conn[ef];
    // These settings are read once, here; a later change does not alter a network already built.
    const bool withheld = Brel.dis_road && !relaxed_plan_breaks_preferences && is_withheld_variant(effect.op);
    selection.effects[ef] = !effect.illegal && !effect.removed && effect.op < num_ops && !withheld;
  }
  return NetworkBuilder(selection, false).build();
}

Network focused_network(const Network& whole, std::span<const int> facts, std::span<const NumericCondition> bounds,
                        bool timed) {
  BackwardWalk walk(whole);
  for (const int fact : facts) walk.want_fact(fact);
  for (const NumericCondition& bound : bounds) walk.want_fluent(bound.fl);
  const Selection& selection = walk.finish();
  // Sharing triggers changes the order of firing, so it is allowed only where neither times nor
  // rounded sums depend on that order.
  return NetworkBuilder(selection, !timed && !sums_increases(selection)).build();
}

}  // namespace korvex
