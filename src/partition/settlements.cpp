/*
 * Plans the stocks of a settlement task one unit at a time, writing stock levels into
 * `dis_ginitial_state` by hand between the searches. The constructor sorts the fluents into lists
 * and gives each a target amount. Planning on credit sets the raw stocks to their targets and
 * solves everything else on top; what is left over then lowers the targets for the next pass. At
 * the end the raw materials are really produced from the restored start, and their steps go in
 * front of the last plan made on credit.
 */
#include "partition/settlements.h"

#include <algorithm>
#include <ranges>
#include <vector>

#include "numfront/fluents.h"
#include "numsearch/settings.h"
#include "partition/bridge.h"
#include "partition/goal_prefixes.h"
#include "partition/task_reading.h"
#include "pddl/domain_queries.h"
#include "pddl/grounding/initial_state.h"
#include "pddl/grounding/name_tables.h"
#include "plans/joined_plan.h"

namespace korvex {
namespace {

// The layout. Objects are declared as resources, places and vehicles, in this order, and only the
// places have long names. The last initial values are seven for each place.
constexpr size_t kLongestResourceName = 8;
constexpr int kFluentsPerPlace = 7;

// Predicates and fluents are numbered against the order of the files.
enum class Terrain { Ore = 15, Mountain = 16, Woodland = 17 };
// Offsets within a place's block of initial values.
enum class Resource { Coal = 0, Stone = 2, Timber = 4, Wood = 5 };

constexpr NamePattern kVehicleAt{"?????"};  // (IS-AT vehicle place)
constexpr NamePattern kIsCart{"???????"};   // (IS-CART vehicle)

constexpr float kAmpleStock = 100;
constexpr float kImportedTimber = 18;
constexpr float kSmallStock = 8;
constexpr int kManyPlaces = 15;
constexpr int kPasses = 2;

bool is_place_name(std::string_view name) { return name.size() > kLongestResourceName; }

using Fluents = std::vector<int>;

class Settlers {
 public:
  // Targets start at 0, which means that nothing is to be made. The places have to be collected
  // before any stock is planned, because the fluent numbers depend on how many there are.
  Settlers() : target_(dis_grelevant_fluents.size()) {
    dis_collect_fluent();
    for (const int place : places_) {
      if (has(place, Terrain::Mountain)) plan_stock(raw_, place, Resource::Stone, kAmpleStock);
      if (has(place, Terrain::Woodland)) {
        plan_stock(raw_, place, Resource::Timber, kAmpleStock);
        plan_stock(refined_, place, Resource::Wood, kSmallStock);
        plan_stock(refined_, place, Resource::Coal, kSmallStock);
      } else {
        plan_stock(imported_timber_, place, Resource::Timber, kImportedTimber);
        plan_stock(imported_wood_, place, Resource::Wood, kSmallStock);
      }
      // Apart from the choice above, so a wood without a mountain imports stone as well.
      if (!has(place, Terrain::Mountain)) plan_stock(imported_stone_, place, Resource::Stone, kSmallStock);
    }
  }

  // A plan that takes the raw materials for granted.
  Plan plan_on_credit() {
    // The order of the lists matters: `produce` ends by setting its stocks to their targets, and
    // the later lists, the carts and the goals can draw on them.
    for (const int fluent : raw_) set_stock(fluent, target_[fluent]);
    produce(refined_);
    if (fl_is_exceeding()) build_carts();
    produce(imported_timber_);
    produce(imported_wood_);
    produce(imported_stone_);
    Plan plan = esp_solution;
    dorsk_subgoal();
    append(plan, esp_solution);
    return plan;
  }

  // Leaves one unit to spare.
  void lower_targets_by_surplus() {
    for (int fluent = 0; fluent < size_of(target_); ++fluent) {
      const float left = dis_ginitial_state.f_V[fluent];
      // With a target of 100 and 31 left, 30 are taken off and 70 remain. The state must still be
      // the one at the end of the plan, so this has to run before the start is restored.
      if (target_[fluent] > 0 && left > 1) target_[fluent] -= left - 1;
    }
  }

  void produce_raw_materials() {
    // Takes back the spare unit: a target of 70 that left 1 over needs only 69. A raw stock that
    // was not touched has come down from 100 to 1, and now to 0, so none of it is made.
    for (const int fluent : raw_) --target_[fluent];
    produce(raw_);
  }

 private:
  void dis_collect_fluent() {
    for (int object = size_of(gconstants) - 1; object >= 0; --object) {
      // Short names ahead of the first place are skipped as resources. The first short name after
      // the places starts the vehicles, and from then on every object counts as one.
      if (vehicles_.empty() && is_place_name(gconstants[object])) {
        places_.push_back(object);
      } else if (!places_.empty()) {
        vehicles_.push_back(object);
      }
    }
  }

  static bool has(int place, Terrain terrain) { return initially_true({static_cast<int>(terrain), {place}}); }

  void plan_stock(Fluents& list, int place, Resource resource, float amount) {
    const int fluent =
        (size_of(places_) - 1 - index_of(places_, place)) * kFluentsPerPlace + static_cast<int>(resource);
    if (fluent >= size_of(target_)) return;
    list.push_back(fluent);
    target_[fluent] = amount;
  }

  static void set_stock(int fluent, float amount) {
    dis_ginitial_state.f_V[fluent] = amount;
    // The partner fluent holds the negated value. Both have to change together, or conditions on
    // the partner would still see the old stock.
    if (lminus_fluent[fluent] != kNoFluent) dis_ginitial_state.f_V[lminus_fluent[fluent]] = -amount;
  }

  // Each unit is put out of sight at once, so that the next one is not made from it.
  void produce(const Fluents& fluents) {
    for (const int fluent : fluents) {
      const NumericCondition one_unit = {Comparator::GreaterEqual, fluent, 1};
      // Each round asks for one unit from an empty stock, so a target of 8 takes eight searches. A
      // fraction rounds up: 2.5 takes three.
      for (int made = 0; static_cast<float>(made) < target_[fluent]; ++made) {
        set_stock(fluent, 0);
        solve_goals({}, {&one_unit, 1});
      }
      // The last unit is hidden too, so that the other fluents of the list are not made from it.
      // Only when all are done do the stocks appear, at their full targets.
      set_stock(fluent, 0);
    }
    for (const int fluent : fluents) set_stock(fluent, target_[fluent]);
  }

  bool fl_is_exceeding() const {
    return size_of(places_) >= kManyPlaces &&
           std::ranges::count_if(places_, [](int place) { return has(place, Terrain::Ore); }) <= 1;
  }

  // One in each wood, while there are vehicles left.
  void build_carts() const {
    const auto first_fact = [](auto test) {
      const auto facts = std::views::iota(0, size_of(grelevant_facts));
      const auto found = std::ranges::find_if(facts, test);
      return found == facts.end() ? -1 : *found;
    };
    auto vehicle = vehicles_.begin();
    for (const int place : places_) {
      if (vehicle == vehicles_.end() || !has(place, Terrain::Woodland)) continue;
      const int goals[] = {first_fact([&](int f) {
                             return is_fact_of(kVehicleAt, f) && ft_arg(f, 0) == *vehicle && ft_arg(f, 1) == place;
                           }),
                           first_fact([&](int f) { return is_fact_of(kIsCart, f) && ft_arg(f, 0) == *vehicle; })};
      if (!contains(goals, -1)) solve_goals(goals);
      // Moves on even when one of the two facts was not found, so a vehicle is tried for one wood
      // only.
      ++vehicle;
    }
  }

  std::vector<int> places_;
  std::vector<int> vehicles_;
  std::vector<float> target_;  // by fluent
  Fluents raw_;                // what a place's own terrain yields
  Fluents refined_;
  Fluents imported_timber_;
  Fluents imported_wood_;
  Fluents imported_stone_;
};

bool is_terrain(const ParsedTask& task, Terrain terrain) {
  const int from_end = static_cast<int>(terrain);
  if (size_of(task.gparse_predicates) < from_end) return false;
  // Ore is the fifteenth predicate from the end, so a shorter list is turned away first. The
  // predicate has to be static because terrain is looked up among the initial facts only.
  const Declaration& predicate = task.gparse_predicates.end()[-from_end];
  return predicate.args.size() == 1 && is_static(task, {predicate.name});
}

bool ends_with_stocks_of(const ParsedTask& task, const std::vector<std::string_view>& places) {
  std::vector<std::string_view> owners;
  for (const PlNode& fact : task.gorig_initial_facts) {
    if (fact.is(Connective::Comp)) owners.push_back(fact.lh().atom.back());
  }
  // With three places and 25 values, the blocks start at 25 - 21 = 4: values 4 to 10 must belong
  // to the first place and 11 to 17 to the second. `plan_stock` computes its fluent numbers from
  // this layout.
  const int first = size_of(owners) - size_of(places) * kFluentsPerPlace;
  for (int i = std::max(first, 0); i < size_of(owners); ++i) {
    if (owners[i] != places[(i - first) / kFluentsPerPlace]) return false;
  }
  return first >= 0;
}

}  // namespace

bool has_settlement_structure(const ParsedTask& task) {
  std::vector<std::string_view> places;
  for (const TypedName& object : task.gparse_objects) {
    if (!is_place_name(object.name)) break;
    places.push_back(object.name);
  }
  // This class has no fluent for durations.
  return task.gnum_das == 0 && task.gnum_deripreds == 0 && !has_timed_literals(task) && !places.empty() &&
         std::ranges::none_of(task.gparse_constants, is_place_name, &TypedName::name) &&
         is_terrain(task, Terrain::Ore) && is_terrain(task, Terrain::Mountain) && is_terrain(task, Terrain::Woodland) &&
         ends_with_stocks_of(task, places);
}

void dorsk_fluent_subgoal() {
  Settlers settlers;
  const Progress start = Progress::now();
  Plan on_credit;
  for (int pass = 0; pass < kPasses; ++pass) {
    on_credit = settlers.plan_on_credit();
    // Reads the leftovers of the pass, which the next line wipes out. Only the plan of the last
    // pass is kept.
    settlers.lower_targets_by_surplus();
    start.restore();
    dis_known_iga_list.clear();
  }
  settlers.produce_raw_materials();
  append(esp_solution, on_credit);
}

}  // namespace korvex
