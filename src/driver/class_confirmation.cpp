#include "driver/class_confirmation.h"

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
  if (has_structure_of(Brel.domain_class, gparsed)) return;
  Brel.domain_class = DomainClass::General;
  Brel.domain_subclass = 0;
}

}  // namespace korvex
