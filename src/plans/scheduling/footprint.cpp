/*
 * Turns an operator's timed uses of facts and fluents into the claims, needs, borrowed facts and
 * held facts that order its step. Each use of each effect is sorted into these lists, and a
 * changed fact also brings in the derived facts that hang on it. Facts and fluents share one
 * numbering, so a single claim list covers both. Results are cached by operator.
 */
#include "plans/scheduling/footprint.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "numfront/connectivity.h"
#include "numfront/derived_twins.h"
#include "support/brel.h"
#include "support/containers.h"

namespace korvex {
namespace {

// With 100 facts, fluent 3 is item 103, so no fluent collides with a fact.
int fluent_item(int fluent) { return size_of(dis_gft_conn) + fluent; }

// By derived fact: the twins that negate it.
std::vector<std::vector<int>> twins_by_fact() {
  std::vector<std::vector<int>> twins(dis_gft_conn.size());
  for (const std::vector<DerivedTwin>& stratum : derived_twins) {
    for (const auto [twin, fact] : stratum) twins[fact].push_back(twin);
  }
  return twins;
}

// The derived facts, and their negations, that may change where `fact` does: those whose rules read
// it, and those whose rules read one of them, and so on.
std::vector<int> derived_on(int fact) {
  static const std::vector<std::vector<int>> twins = twins_by_fact();
  // The marks outlive the call to save allocating them each time. They must all be false again on
  // return, which is why the end of the function clears those it set.
  static std::vector<std::uint8_t> reached(dis_gft_conn.size());
  std::vector<int> found;
  const auto reach = [&](int derived) {
    if (reached[derived]) return;
    reached[derived] = true;
    found.push_back(derived);
  };
  std::vector<int> queue = {fact};
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const std::size_t before = found.size();
    for (const int ef : dis_gft_conn[queue[next]].PC) {
      if (dis_gef_conn[ef].rule) std::ranges::for_each(dis_gef_conn[ef].A, reach);
    }
    std::ranges::for_each(twins[queue[next]], reach);
    // Only the facts found in this round join the queue. Each is found once, so rules that depend
    // on each other in a circle still come to an end.
    queue.insert(queue.end(), found.begin() + static_cast<std::ptrdiff_t>(before), found.end());
  }
  for (const int derived : found) reached[derived] = false;
  return found;
}

// Weighs all moments of the fact in this effect together, whichever use led here. Added only at
// the start and deleted at the end, it is held. Needed, deleted and added, it is borrowed; needed
// and added without a delete, it was true already and gets no claim. Otherwise adds and deletes
// are claimed separately. An effect that both adds and deletes a fact comes here twice, and the
// repeats are dropped later.
void add_fact_change(Footprint& footprint, int ef, int fact) {
  const Moments added = moments_of(ef, Use::Adds, fact);
  const Moments deleted = moments_of(ef, Use::Deletes, fact);
  const bool needed = moments_of(ef, Use::Needs, fact) != 0;
  if (added == kAtStart && (deleted & kAtEnd)) {
    push_unique(footprint.held, fact);
  } else if (added && needed) {
    if (deleted) push_unique(footprint.borrowed, fact);
  } else {
    if (added) footprint.claims.push_back({fact, Role::Adds});
    if (deleted) footprint.claims.push_back({fact, Role::Deletes});
  }
  if (!Brel.derived_predicates) return;
  for (const int derived : derived_on(fact)) footprint.claims.push_back({derived, Role::Adds});
}

void add_use(Footprint& footprint, int ef, const TimedUse& use) {
  switch (use.use) {
    case Use::Needs:
      footprint.needs.push_back(use);
      footprint.claims.push_back({use.item, Role::Needs});
      break;
    case Use::Adds:
    case Use::Deletes: add_fact_change(footprint, ef, use.item); break;
    case Use::Reads: footprint.claims.push_back({fluent_item(use.item), Role::Needs}); break;
    // Taking both roles makes an assignment wait for earlier assignments, increases and reads,
    // whereas two increases share one role and do not wait for each other.
    case Use::Assigns: footprint.claims.push_back({fluent_item(use.item), Role::Deletes}); [[fallthrough]];
    case Use::Increases: footprint.claims.push_back({fluent_item(use.item), Role::Adds}); break;
  }
}

Footprint make_footprint(int op) {
  Footprint footprint;
  for (const int ef : gop_conn[op].E) {
    for (const TimedUse& use : timed_uses(ef)) add_use(footprint, ef, use);
  }
  // Sorting brings equal claims together, which `unique` needs to drop every repeat.
  std::ranges::sort(footprint.claims);
  footprint.claims.erase(std::ranges::unique(footprint.claims).begin(), footprint.claims.end());
  return footprint;
}

}  // namespace

// The index just past the last fluent is the number of items.
int count_items() { return fluent_item(size_of(dis_gfl_conn)); }

const Footprint& footprint_of(int op) {
  static std::vector<std::unique_ptr<Footprint>> footprints(gop_conn.size());
  if (!footprints[op]) footprints[op] = std::make_unique<Footprint>(make_footprint(op));
  return *footprints[op];
}

}  // namespace korvex
