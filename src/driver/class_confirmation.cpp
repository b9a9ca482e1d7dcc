#include "driver/class_confirmation.h"

#include "frontend/road_limits.h"
#include "pddl/parse_tree.h"
#include "support/brel.h"

namespace korvex {
namespace {

bool has_structure_of(DomainClass domain_class, [[maybe_unused]] const ParsedTask& task) {
  switch (domain_class) {
    default: return true;
  }
}

}  // namespace

void confirm_domain_class() {
  const bool fits_road = !takes_first_road(Brel.domain_class) || is_within_first_road(gparsed);
  if (fits_road && has_structure_of(Brel.domain_class, gparsed)) return;
  Brel.domain_class = DomainClass::General;
  Brel.domain_subclass = 0;
}

}  // namespace korvex
