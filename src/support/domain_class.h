// The kinds of domain that Korvex tells apart. The driver classifies the domain once, before
// grounding; the class then chooses the road, the strategy and the plan writer.
#pragma once

namespace korvex {

enum class DomainClass {
  // Every domain that is not recognised: generic goal partitioning on the numeric road.
  General = -1,

  // The first road.
  Taxiing = 0,                // vehicles that block segments of a ground network
  RingStations = 1,           // a ring of communicating stations, fully grounded
  RingDiners = 2,             // a ring of processes that share resources, fully grounded
  Pipelines = 3,              // batches pushed through pipe segments
  GroundSwitching = 4,        // opening and closing switches, fully grounded
  TaxiingTimeline = 105,      // Taxiing, with time windows compiled into actions
  PipelinesWholeGoal = -103,  // Pipelines, while the Lagrangian partitioning solves the whole goal

  // The numeric road, with a strategy.
  Settlements = 5,                 // producing and moving resources to build things
  Observations = 6,                // agents that turn, calibrate and observe
  CallSetup = 7,                   // chains of set-up steps that share numeric resources
  PowerRestoration = 100,          // resupplying a network, stated with derived predicates
  PowerRestorationCompiled = 104,  // the same, with the rules compiled into actions
  ObservationsTimeline = 106,      // Observations, with time windows compiled into actions
  NumericProtocols = 107,          // communicating processes with numeric queues

  // The numeric road, with a domain model.
  Carriers = -1000,              // buying goods at markets and carrying them home
  OrderSequencing = -1001,       // making products so that few orders are open at once
  Deliveries = -1002,            // packages, trucks and deadlines
  Storage = -1003,               // hoists that move crates into depots
  Reactions = -1004,             // choosing substances and running reactions
  Rovers = -1005,                // sampling, imaging and reporting
  ConstrainedPipelines = -1006,  // Pipelines with preferences or constraints
};

// The general class and the domain models, which all read the invariants and transition graphs.
constexpr bool is_negative(DomainClass domain_class) { return static_cast<int>(domain_class) < 0; }

constexpr bool has_domain_model(DomainClass domain_class) { return domain_class <= DomainClass::Carriers; }

constexpr bool takes_first_road(DomainClass domain_class) {
  return (domain_class >= DomainClass::Taxiing && domain_class <= DomainClass::GroundSwitching) ||
         domain_class == DomainClass::TaxiingTimeline;
}

}  // namespace korvex
