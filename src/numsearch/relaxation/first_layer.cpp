/*
 * Lists the triggers whose fact preconditions all hold in a state. The constructor files each
 * trigger under the precondition with the fewest needers. A query numbers the state's facts in
 * `places_`, checks the triggers filed under those facts, and orders them by the place of their
 * last precondition.
 */
#include "numsearch/relaxation/first_layer.h"

#include <algorithm>

#include "numsearch/search_tables.h"
#include "numsearch/settings.h"
#include "support/containers.h"

namespace korvex {

FirstLayer::FirstLayer(const Network& network) : network_(network), places_(dis_gft_conn.size()) {
  const FlatLists<int>& preconditions = search_tables().preconditions;
  const auto demand = [&](int fact) { return network.needers[fact].size(); };
  FlatLists<int>::Entries entries;
  for (int trigger = Network::kIdleTrigger + 1; trigger < network.num_triggers(); ++trigger) {
    const std::span<const int> facts = preconditions[network.effect_of[trigger]];
    // Triggers without fact preconditions have nothing to be filed under.
    if (!facts.empty()) entries.emplace_back(std::ranges::min(facts, {}, demand), trigger);
  }
  watchers_ = {size_of(places_), entries};
}

std::span<const int> FirstLayer::triggers_in(std::span<const int> facts) {
  for (int place = size_of(facts); place > 0; --place) places_[facts[place - 1]] = place;
  triggers_.clear();
  // Once every goal holds the result stays empty, without even the unconditional triggers.
  if (!all_hold(dis_gflogic_goal) || !all_hold(dis_known_iga_list)) collect_triggers(facts);
  for (const int fact : facts) places_[fact] = 0;
  return triggers_;
}

bool FirstLayer::all_hold(std::span<const int> facts) const {
  return std::ranges::all_of(facts, [&](int fact) { return places_[fact] != 0; });
}

void FirstLayer::collect_triggers(std::span<const int> facts) {
  const FlatLists<int>& preconditions = search_tables().preconditions;
  const auto place_of = [&](int fact) { return places_[fact]; };
  firing_.clear();
  for (const int fact : facts) {
    for (const int trigger : watchers_[fact]) {
      const std::span<const int> needed = preconditions[network_.effect_of[trigger]];
      if (all_hold(needed)) firing_.emplace_back(place_of(std::ranges::max(needed, {}, place_of)), trigger);
    }
  }
  // With facts 7, 3, 9, a trigger that needs 9 and 7 has place 3 and follows one that needs only
  // 3, at place 2. Equal places go by trigger number.
  std::ranges::sort(firing_);
  for (const auto& [place, trigger] : firing_) triggers_.push_back(trigger);
  append(triggers_, network_.unconditional);
}

}  // namespace korvex
