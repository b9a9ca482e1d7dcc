#include "plans/scheduling/footprint.h"

#include <algorithm>
#include <memory>

#include "numfront/connectivity.h"
#include "support/brel.h"
#include "support/containers.h"

namespace korvex {
namespace {

int fluent_item(int fluent) { return size_of(dis_gft_conn) + fluent; }
int derived_item() { return fluent_item(size_of(dis_gfl_conn)); }

bool feeds_a_rule(int fact) {
  return Brel.derived_predicates &&
         std::ranges::any_of(dis_gft_conn[fact].PC, [](int ef) { return dis_gef_conn[ef].rule; });
}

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
  if (feeds_a_rule(fact)) footprint.claims.push_back({derived_item(), Role::Adds});
}

void add_use(Footprint& footprint, int ef, const TimedUse& use) {
  switch (use.use) {
    case Use::Needs:
      footprint.needs.push_back(use);
      footprint.claims.push_back({dis_gft_conn[use.item].derived ? derived_item() : use.item, Role::Needs});
      break;
    case Use::Adds:
    case Use::Deletes: add_fact_change(footprint, ef, use.item); break;
    case Use::Reads: footprint.claims.push_back({fluent_item(use.item), Role::Needs}); break;
    case Use::Assigns: footprint.claims.push_back({fluent_item(use.item), Role::Deletes}); [[fallthrough]];
    case Use::Increases: footprint.claims.push_back({fluent_item(use.item), Role::Adds}); break;
  }
}

Footprint make_footprint(int op) {
  Footprint footprint;
  for (const int ef : gop_conn[op].E) {
    for (const TimedUse& use : timed_uses(ef)) add_use(footprint, ef, use);
  }
  std::ranges::sort(footprint.claims);
  footprint.claims.erase(std::ranges::unique(footprint.claims).begin(), footprint.claims.end());
  return footprint;
}

}  // namespace

int count_items() { return derived_item() + 1; }

const Footprint& footprint_of(int op) {
  static std::vector<std::unique_ptr<Footprint>> footprints(gop_conn.size());
  if (!footprints[op]) footprints[op] = std::make_unique<Footprint>(make_footprint(op));
  return *footprints[op];
}

}  // namespace korvex
