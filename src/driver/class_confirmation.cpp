/*
 * Asks the structure predicate that belongs to the current class and falls back to the General
 * class when the answer is no. It reads the parse in `gparsed`, which must be filled beforehand,
 * and changes nothing but the class and sub-class in `Brel`. Callers have to read the class again
 * afterwards, since it may have changed.
 */
#include "driver/class_confirmation.h"

#include <cstdio>

#include "frontend/road_limits.h"
#include "models/frame.h"
#include "models/models.h"
#include "partition/call_setup.h"
#include "partition/goal_prefixes.h"
#include "partition/intermediate/taxiing.h"
#include "partition/observations/observation_strategies.h"
#include "partition/pipelines/pipeline_strategies.h"
#include "partition/ring_joins.h"
#include "partition/settlements.h"
#include "pddl/parse_tree.h"
#include "support/brel.h"

namespace korvex {
namespace {

// The searches that the options can choose instead read no structure.
bool options_replace_strategy() { return Brel.search_mode != SearchMode::Partitioned || asks_for_best_first_only(); }

bool has_structure_of(DomainClass domain_class, const ParsedTask& task) {
  // This gate comes before the class's own predicate: a class with a domain model is refused when
  // the task does not suit a model, whatever the switch would say.
  if (has_domain_model(domain_class) && !suits_a_model(task)) return false;
  switch (domain_class) {
    case DomainClass::RingStations:
    case DomainClass::RingDiners: return has_ground_ring_structure(task);
    case DomainClass::Pipelines: return has_pipeline_structure(task);
    case DomainClass::GroundSwitching: return has_ground_switching_structure(task);
    // When the options pick another search, nothing will read the taxiing structure, so the class
    // stands without it.
    case DomainClass::Taxiing: return options_replace_strategy() || has_taxiing_structure(task);
    case DomainClass::TaxiingTimeline: return options_replace_strategy() || has_taxiing_timeline_structure(task);
    case DomainClass::Settlements: return has_settlement_structure(task);
    case DomainClass::Observations: return has_observation_structure(task);
    case DomainClass::ObservationsTimeline: return has_observation_structure(task) && has_delivery_timeline(task);
    case DomainClass::CallSetup: return has_call_setup_structure(task);
    case DomainClass::PowerRestorationCompiled: return has_compiled_rules(task);
    case DomainClass::NumericProtocols: return has_numeric_protocol_structure(task);
    case DomainClass::Carriers: return has_carrier_structure(task);
    case DomainClass::OrderSequencing: return has_order_structure(task);
    case DomainClass::Deliveries: return has_delivery_structure(task);
    case DomainClass::Storage: return has_storage_structure(task);
    case DomainClass::Reactions: return has_reaction_structure(task);
    case DomainClass::Rovers: return has_rover_structure(task);
    case DomainClass::ConstrainedPipelines: return has_constrained_pipeline_structure(task);
    // Classes without a case here, General among them, rest on their signature and the gate above.
    default: return true;
  }
}

}  // namespace

void confirm_domain_class(ClassEvidence evidence) {
  // The limits bind only classes of the first road; for any other class this is true without
  // looking at the task.
  const bool fits_road = !takes_first_road(Brel.domain_class) || is_within_first_road(gparsed);
  // The same predicates run on the domain alone and on the whole task, as `evidence` affects only
  // the trace. A predicate that insisted on problem data would therefore reject a first-road class
  // at the first judgement.
  const bool confirmed = fits_road && has_structure_of(Brel.domain_class, gparsed);
  // A class that the domain alone confirms is judged again with the problem, and reported then.
  if (traces_at(1) && !(confirmed && evidence == ClassEvidence::Domain)) {
    std::printf("\nThe task %s class %d.\n", confirmed ? "is of" : "only resembles",
                static_cast<int>(Brel.domain_class));
  }
  // The class is replaced only after the trace, which prints the number of the rejected class.
  if (confirmed) return;
  Brel.domain_class = DomainClass::General;
  Brel.domain_subclass = 0;
}

}  // namespace korvex
