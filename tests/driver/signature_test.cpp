/*
 * Fills the globals gparsed and Brel with small made-up domains and checks which class
 * search_ops_modal gives each. A Shape goes through make_domain into those globals; the call takes
 * no arguments, so make_domain has to run before it. The subclass comes back in Brel and is read
 * after the call.
 */
#include <gtest/gtest.h>

#include "driver/classification.h"
#include "pddl/parse_tree.h"
#include "support/brel.h"

namespace korvex {
namespace {

struct Shape {
  int operators;
  int shortest_name, longest_name;
  int fewest_parameters, most_parameters;
  int relations = 1;
  bool preferences = false;
  const char* domain_name = "D";
};

// The first operator has the shortest name and the fewest parameters, all others the opposite.
void make_domain(const Shape& shape) {
  gparsed = {};
  gparsed.gdomain_name = shape.domain_name;
  for (int i = 0; i < shape.operators; ++i) {
    gparsed.gloaded_ops.push_back({.name = std::string(i == 0 ? shape.shortest_name : shape.longest_name, 'A'),
                                   .number_of_real_params = i == 0 ? shape.fewest_parameters : shape.most_parameters});
  }
  gparsed.gparse_predicates.assign(shape.relations, {"P", {{"?X", {"T"}}}});
  gparsed.gparse_predicates.push_back({"WITHOUT-ARGUMENTS", {}});
  // Brel is not cleared as gparsed is: RingStations expects subclass 0 right after the RingDiners
  // row expected 1, so the call itself has to set it.
  Brel.preferences = shape.preferences;
}

TEST(Signature, FirstMatchingRuleDecides) {
  using enum DomainClass;
  // The shortest names of 30 and 31 stand on both sides of a limit: with all else equal, the first
  // gives Taxiing and the second General.
  const struct {
    Shape shape;
    DomainClass domain_class;
    int subclass = 0;
  } cases[] = {
      {{0, 0, 0, 0, 0}, General},
      {{2, 20, 40, 1, 1}, Taxiing},
      {{2, 30, 40, 1, 1}, Taxiing},
      {{2, 31, 40, 1, 1}, General},
      {{2, 20, 40, 1, 1, 1, true}, General},
      {{4, 20, 40, 1, 1, 6, true}, OrderSequencing},  // the models come first, preferences or not
      {{6, 7, 16, 2, 9, 1, true}, Pipelines},
      {{6, 4, 4, 0, 3, 12}, Carriers},  // operators without parameters do not count for a model
      {{2, 41, 89, 0, 0}, RingDiners, 1},
      {{2, 55, 101, 0, 0}, RingStations},
      {{2, 8, 9, 0, 0, 0, false, "GROUNDED-PA"}, Reactions},
      {{2, 8, 9, 0, 0, 0, false, "GROUNDED-P"}, GroundSwitching},
      {{10, 5, 5, 2, 6, 28}, Rovers, 1},
  };
  for (const auto& [shape, domain_class, subclass] : cases) {
    make_domain(shape);
    EXPECT_EQ(search_ops_modal(), domain_class) << "shortest name " << shape.shortest_name;
    EXPECT_EQ(Brel.domain_subclass, subclass);
  }
}

}  // namespace
}  // namespace korvex
