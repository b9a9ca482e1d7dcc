/*
 * Counts, on the replayed trajectory, the pairs of placements that set incompatible crates on
 * neighbouring areas, and tells a model which crates to keep apart. Both uses look up the same two
 * static relations and take hard or soft from compatible_weight, so dis_add_constraints must have
 * run before either.
 */
#include "constraints/compatibility.h"

#include <set>
#include <utility>

#include "constraints/constraint_compiler.h"
#include "constraints/trajectory_replay.h"
#include "pddl/ground_task.h"
#include "pddl/grounding/initial_state.h"
#include "pddl/grounding/name_tables.h"

namespace korvex {
namespace {

// A name without a usable number gets weight 1e8 and so counts as hard.
constexpr float kLeastHardWeight = 1e6;

// (ON crate area)
bool is_placement(int fact) { return ft_predicate_name(fact).starts_with("ON") && ft_arity(fact) >= 2; }

// CONNECTED, as against COMPATIBLE.
bool names_neighbourhood(const std::string& predicate) { return predicate.size() > 2 && predicate[2] == 'N'; }

// The static relations that the constraint reads: which areas are neighbours, and which crates
// may stand on neighbouring areas.
struct Relations {
  int neighbourhood = kNoPredicate;
  int compatibility = kNoPredicate;
};

Relations static_relations() {
  Relations relations;
  // If several predicates qualify for one role, the highest number wins. A role left unfilled
  // makes relates answer false.
  for (int number = kStaticEqualPredicate + 1; number < size_of(gpredicates); ++number) {
    const PredicateEntry& predicate = gpredicates[number];
    if (predicate.arity() != 2 || predicate.is_added || predicate.complement_of != kNoPredicate) continue;
    (names_neighbourhood(predicate.name) ? relations.neighbourhood : relations.compatibility) = number;
  }
  return relations;
}

bool relates(int predicate, int a, int b) { return predicate != kNoPredicate && initially_true({predicate, {a, b}}); }

bool is_hard() { return compatible_weight >= kLeastHardWeight; }

class IncompatibleNeighbours {
 public:
  void add_those_of(const dis_State& state) {
    std::vector<int> placements;
    std::ranges::copy_if(state.F, std::back_inserter(placements), is_placement);
    for (const int a : placements) {
      for (const int b : placements) {
        if (a != b && relates(relations_.neighbourhood, ft_arg(a, 1), ft_arg(b, 1)) &&
            !relates(relations_.compatibility, ft_arg(a, 0), ft_arg(b, 0))) {
          // The set holds a pair once, however many states show it. Pairs are ordered: where both
          // relations are symmetric, two crates enter as (a, b) and (b, a) and count twice.
          pairs_.emplace(a, b);
        }
      }
    }
  }

  int count() const { return size_of(pairs_); }

 private:
  Relations relations_ = static_relations();
  std::set<std::pair<int, int>> pairs_;
};

}  // namespace

KeptApart::KeptApart() : hard_(is_hard()), compatibility_(static_relations().compatibility) {}

// Under a soft weight no crates are kept apart.
bool KeptApart::operator()(int crate, int other) const { return hard_ && !relates(compatibility_, crate, other); }

bool calculate_compatible_violation() {
  const bool in_every_state = std::ranges::any_of(gparsed.gloaded_preferences, [](const PrefNode& preference) {
    return is_compatibility_constraint(preference) && preference.body.connective == ConKind::Always;
  });
  IncompatibleNeighbours neighbours;
  dis_State last;
  const bool feasible = replay_trajectory([&](const dis_State& state, double) {
    if (in_every_state) neighbours.add_those_of(state);
    last = state;
  });
  if (!feasible) fail_on_infeasible_step("ALWAYS");
  // Unless the constraint is an always, this is the only state judged.
  neighbours.add_those_of(last);

  const bool hard = is_hard();
  // With weight 25 and 4 pairs the cost is 100. A hard constraint costs 0 and speaks through the
  // result instead.
  compatible_violation = hard ? 0 : compatible_weight * static_cast<float>(neighbours.count());
  return !hard || neighbours.count() == 0;
}

}  // namespace korvex
