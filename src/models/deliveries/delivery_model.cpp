// Trucks deliver packages by deadlines. The packages are served group by group, by deadline or by
// truck, and those whose turn has not come are hidden from the search.
#include <algorithm>
#include <utility>

#include "models/deliveries/delivery_table.h"
#include "models/frame.h"
#include "models/models.h"
#include "numfront/connectivity.h"
#include "numsearch/heuristic.h"
#include "numsearch/settings.h"
#include "pddl/domain_queries.h"
#include "plans/joined_plan.h"
#include "support/brel.h"

namespace korvex {
namespace {

using namespace deliveries;

constexpr NamePattern kFreeArea{"F???"};  // (FREE area truck)
constexpr NamePattern kDrive{"?????"};
constexpr NamePattern kDeliver{"???????"};  // (DELIVER package location now deadline)

// A batch is closed once it holds more goals than this, so it can be larger: levels with 1, 2 and
// 4 goals give batches of 3 and 4.
constexpr int kSmallBatch = 2;
constexpr int kManyPackages = 21;
constexpr int kAmpleDrives = 1000;
constexpr int kRetryBudget = 200000;
constexpr int kTimedBudget = 1000000;

// How much the drives, or the makespan, count in the best-first order.
constexpr float kUrgentWeight = 10;
constexpr float kPreferredWeight = 1;
constexpr float kTimeWeightForAllGoals = 0.02F;
constexpr float kTimeWeight = 0.01F;
constexpr float kLowTimeWeight = 0.005F;

// Plans the deliveries in stages, one public method for each variant of the domain. Construction
// hides the position of every package; each stage then brings one group back with `release`, sets
// the search's globals and solves for that group's goals on top of the plan so far. Packages once
// released are not hidden again. Most variants stop at the first stage that fails, leaving the
// later groups unserved.
class Dispatcher {
 public:
  Dispatcher() {
    hidden_.withdraw([&](int fact) { return is_fact_of(kAt, fact) && table_.package_of(fact) >= 0; });
  }

  void solve1002pro() {
    const Groups levels = partition(table_);
    for (auto level = levels.begin(); level != levels.end();) {
      std::vector<int> batch;
      for (; level != levels.end() && size_of(batch) <= kSmallBatch; ++level) {
        append(batch, release(*level));
        // Overwritten for each level that joins the batch, so the allowance of the last one holds
        // for the whole batch.
        dead = drives_left_for(*level);
      }
      if (!solve_within_drives(batch, kUrgentWeight)) return;
    }
  }

  // Some preferences cannot be met. Their packages may be delivered at any time, but only "now".
  void solve1002sp() {
    for (int op = 0; op < size_of(gop_conn); ++op) {
      const int package = table_.packages.index(op_arg(op, 0));
      if (kDeliver(gop_conn[op].name) && package >= 0 && table_.package[package].due_time == 0 &&
          op_arg(op, 2) != op_arg(op, 3)) {
        // An operator without effects can achieve nothing, which leaves just the deliveries whose
        // two time arguments agree. The tables derived from the operators are told of the change
        // after the loop.
        gop_conn[op].E.clear();
      }
    }
    dis_records_changed();
    for (Package& package : table_.package) {
      // With no preferred goal left, serve_by_preferred_deadlines keeps the package's original
      // goal.
      if (package.due_time <= 0) package.preferred_goal.reset();
    }
    serve_by_preferred_deadlines(
        [&](const std::vector<int>& level) { return due_time(level) < 1 ? kAmpleDrives : drives_left_for(level); });
  }

  void solve1002qp() {
    serve_by_preferred_deadlines([&](const std::vector<int>& level) { return drives_left_for(level); });
  }

  void solve1002t() {
    serve_truck_by_truck([](const std::vector<int>& batch) {
      // The weight shrinks as the batch grows: four goals give 0.02 / 4 = 0.005. The division
      // needs a batch that is not empty, which serve_truck_by_truck ensures.
      return solve_batch(batch, kTimeWeightForAllGoals / static_cast<float>(batch.size()), kLargeBudget);
    });
  }

  void solve1002tc() {
    for (const dis_ConConn& constraint : dis_gcon_conn) {
      const std::optional<int> fact = first_precondition(constraint);
      // The facts that hard constraints ask for become goals before any load is released, because
      // `release` picks its goals from this list. Duplicates are not added.
      if (constraint.hard && fact) push_unique(saved_dis_gflogic_goal, *fact);
    }
    const float weight = table_.packages.size() > kManyPackages ? kLowTimeWeight : kTimeWeight;
    serve_truck_by_truck([&](const std::vector<int>& batch) { return solve_batch(batch, weight, kTimedBudget); });
  }

  void solve1002cp() {
    makespan_mode = true;
    const Groups levels = partition(table_);
    for (const std::vector<int>& level : levels) {
      const std::vector<int> batch = release(level);
      // The address tells the last level from the others, so the loop has to go by reference. That
      // level is served package by package, with nothing left to plan after it.
      if (&level == &levels.back()) return serve_one_by_one(batch);
      offer_areas(size_of(batch));
      if (!solve_batch(batch, kLowTimeWeight, kTimedBudget)) return;
    }
  }

 private:
  float due_time(const std::vector<int>& level) const { return table_.package[level.front()].due_time; }

  // Each drive in the plan so far uses up one unit of time: with a deadline of 5 and 3 drives
  // made, 2 are left. The whole group is judged by its first package, as its members share a due
  // time.
  int drives_left_for(const std::vector<int>& level) const {
    const auto drives =
        std::ranges::count_if(esp_solution, [](PlanStep step) { return kDrive(gop_conn[step.op].name); });
    return static_cast<int>(due_time(level)) - static_cast<int>(drives);
  }

  // Brings the packages into sight and gives their goals.
  std::vector<int> release(const std::vector<int>& packages) {
    // Selects both the hidden facts and the goals, so a package's position and its goal always
    // come into play together.
    const auto concerns_them = [&](int fact) { return contains(packages, table_.package_of(fact)); };
    hidden_.put_back(concerns_them);
    std::vector<int> goals;
    std::ranges::copy_if(saved_dis_gflogic_goal, std::back_inserter(goals), concerns_them);
    return goals;
  }

  // Leaves free just so many areas of each truck, counted from its door.
  void offer_areas(int count) {
    // All free areas are withdrawn first, so that a smaller count than last time takes effect. A
    // count of 2 then returns areas 0 and 1 of each truck. Occupied areas have no such fact and
    // are untouched.
    hidden_.withdraw([](int fact) { return is_fact_of(kFreeArea, fact); });
    hidden_.put_back(
        [&](int fact) { return is_fact_of(kFreeArea, fact) && table_.areas.index(ft_arg(fact, 0)) < count; });
  }

  void serve_one_by_one(const std::vector<int>& batch) {
    offer_areas(1);
    solve_incrementally(batch, saved_dis_gfnumeric_goal);
  }

  static bool solve_batch(const std::vector<int>& batch, float weight, int budget) {
    g_weight = weight;
    Brel.planning_technique = PlanningTechnique::BestFirst;
    use_settings(best_first_only(budget));
    // An empty batch counts as solved, so a group without goals does not stop the stages after it.
    return batch.empty() || solve_goals(batch, saved_dis_gfnumeric_goal);
  }

  static bool solve_within_drives(const std::vector<int>& batch, float weight) {
    // The second attempt drops the weight to 0, so that drives no longer count in the search
    // order, and has its own budget.
    return solve_batch(batch, weight, kLargeBudget) || solve_batch(batch, 0, kRetryBudget);
  }

  template <class DriveBudget>
  void serve_by_preferred_deadlines(DriveBudget drive_budget) {
    for (int& goal : saved_dis_gflogic_goal) {
      if (const int package = table_.package_of(goal); package >= 0) {
        // Each preferred goal is handed out once: the exchange empties the slot, so a second goal
        // of the same package stays as it is. Goals that concern no package are left alone.
        goal = std::exchange(table_.package[package].preferred_goal, std::nullopt).value_or(goal);
      }
    }
    const Groups levels = partition(table_);
    for (const std::vector<int>& level : levels) {
      const std::vector<int> batch = release(level);
      dead = drive_budget(level);
      // A single trip is counted as two drives, there and back, so three packages need an
      // allowance of at least 6. Only the last level may be served this way, since extra drives
      // would cut the allowance of later levels.
      const bool has_time_for_single_trips = dead >= 2 * size_of(batch);
      if (&level == &levels.back() && has_time_for_single_trips) return serve_one_by_one(batch);
      offer_areas(size_of(batch));
      if (!solve_within_drives(batch, kPreferredWeight)) return;
    }
  }

  template <class Solve>
  void serve_truck_by_truck(Solve solve) {
    makespan_mode = true;
    const auto truck_of = [&](int fact) { return is_fact_of(kAt, fact) ? table_.trucks.index(ft_arg(fact, 0)) : -1; };
    const Groups loads = cluster(table_);
    for (int truck = 0; truck < size_of(loads); ++truck) {
      // One truck is in sight at a time: all truck positions are withdrawn, then the current
      // truck's is put back. Loads are matched to trucks by index, and a truck without goals is
      // passed over.
      hidden_.withdraw([&](int fact) { return truck_of(fact) >= 0; });
      hidden_.put_back([&](int fact) { return truck_of(fact) == truck; });
      const std::vector<int> batch = release(loads[truck]);
      if (!batch.empty() && !solve(batch)) return;
    }
  }

  // Has to be declared before the hidden facts and built first, as the constructor's body asks it
  // which facts are package positions.
  DeliveryTable table_ = constructg1002();
  WithdrawnFacts hidden_;
};

// The deadline of a delivery is read from the name of its time step.
bool has_numbered_time_steps(const ParsedTask& task) {
  return declares(task.gparse_predicates, kDelivered, {kPackageType, kAnyName, kTimeType}) &&
         std::ranges::all_of(task.gparse_objects, [](const TypedName& object) {
           return !kTimeType(object.type_name()) || trailing_number(object.name);
         });
}

// The timed variants take no deadline from the delivery predicate, which has two arguments here,
// but need a function of two places for the drive times.
bool has_drive_times(const ParsedTask& task) {
  return declares(task.gparse_predicates, kDelivered, {kPackageType, kAnyName}) &&
         declares(task.gparse_functions, kDistance, {kAnyName, kAnyName});
}

}  // namespace

// The model tells trucks, packages, truck areas and time steps by their type names, positions by
// AT, and finds free areas, deliveries and drive times by the lengths and first letters of their
// predicates; it reads no name of the locations.
bool has_delivery_structure(const ParsedTask& task) {
  return declares(task.gparse_predicates, kAt, {kAnyName, kAnyName}) && has_move(task, kAt) &&
         declares(task.gparse_predicates, kFreeArea, {kAreaType, kTruckType}) &&
         (Brel.durative_actions ? has_drive_times(task) : has_numbered_time_steps(task));
}

void model1002() {
  Dispatcher dispatcher;
  // Without durative actions, constraints matter only together with preferences. With them,
  // constraints are tested first, and preferences only decide between the two constrained
  // variants.
  if (!Brel.durative_actions) {
    if (!Brel.preferences) return dispatcher.solve1002pro();
    return Brel.constraints ? dispatcher.solve1002qp() : dispatcher.solve1002sp();
  }
  if (!Brel.constraints) return dispatcher.solve1002t();
  return Brel.preferences ? dispatcher.solve1002cp() : dispatcher.solve1002tc();
}

}  // namespace korvex
