// What the delivery model knows about a task: where packages and trucks are, where the packages
// have to go and by when, and how that divides the packages into groups to be served in turn.
#pragma once

#include <optional>
#include <vector>

#include "partition/task_reading.h"

namespace korvex::deliveries {

inline constexpr NamePattern kTruckType{"T???K"};
inline constexpr NamePattern kPackageType{"P??K???"};
inline constexpr NamePattern kAreaType{"T?U??????"};   // the places in a truck, from the door inwards
inline constexpr NamePattern kTimeType{"T??E"};        // without durations, every drive takes one such step
inline constexpr NamePattern kAt{"AT"};                // (AT truck-or-package location)
inline constexpr NamePattern kDelivered{"D????????"};  // (DELIVERED package location [time])
inline constexpr NamePattern kDistance{"D?????????"};  // (DRIVE-TIME from to)

struct Package {
  int origin = -1;  // objects, or -1
  int destination = -1;
  float due_time = 0;
  std::optional<int> preferred_goal = {};  // what the record that gave the deadline asks for
};

struct DeliveryTable {
  Numbering trucks{kTruckType};
  Numbering packages{kPackageType};
  Numbering areas{kAreaType};
  std::vector<int> truck_location;
  std::vector<Package> package;

  // The package that a fact is about, or -1.
  int package_of(int fact) const;
};

DeliveryTable constructg1002();

// Lists of packages.
using Groups = std::vector<std::vector<int>>;

// One group for each deadline, the earliest first.
Groups partition(const DeliveryTable& table);

// One group for each truck. The trucks take turns in choosing the package that suits them best.
Groups cluster(const DeliveryTable& table);

}  // namespace korvex::deliveries
