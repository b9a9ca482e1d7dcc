/*
 * Sorts the numeric storage goals so that the hard constraints on goods can be met when the goals
 * are served in turn. Constraints are first turned into orderings between pairs of goals, then
 * into one deadline per goal, which the orderings may lower. The goals are sorted by deadline, and
 * pairs still in the wrong order are swapped. That last step ends only because the orderings are
 * free of cycles. The lookup from stored to loaded goods ties a deadline on a load to the goal it
 * serves.
 */
#include "models/carriers/goal_ranking.h"

#include <algorithm>
#include <numeric>

#include "constraints/constraint_table.h"
#include "numfront/connectivity.h"
#include "numfront/fluents.h"
#include "pddl/grounding/name_tables.h"
#include "support/containers.h"
#include "support/name_pattern.h"

namespace korvex {
namespace {

constexpr NamePattern kLoadFunction{"??????"};  // (LOADED goods carrier)
constexpr float kNoDeadline = 1000000;

// Places in the list of goals.
struct Ordering {
  int before;
  int after;
};

// The first argument of a fluent, or of the fluent that a twin negates; -1 for a sum.
int goods_of(int fluent) {
  // A negative function number marks a twin, which is replaced by the fluent it negates before its
  // argument is read.
  if (fluent != kNoFluent && dis_grelevant_fluents[fluent].function < 0) fluent = lminus_fluent[fluent];
  return fluent == kNoFluent ? -1 : dis_grelevant_fluents[fluent].args[0];
}

// Yields no fluent when the constraint has too few achievers or the chosen one has no numeric
// condition, so callers may ask for any place from 0 up.
int first_bounded_fluent(const dis_ConConn& constraint, int achiever) {
  if (achiever >= constraint.n_all()) return kNoFluent;
  const std::vector<NumericCondition>& bounds = dis_gef_conn[constraint.achievers[achiever]].f_PC;
  return bounds.empty() ? kNoFluent : bounds.front().fl;
}

// The two fluents of (always (>= a b)); empty for any other constraint.
std::span<const LinearTerm> compared_fluents(const dis_ConConn& constraint) {
  if (constraint.connective != ConKind::Always || constraint.n_all() != 1) return {};
  const dis_EfConn& condition = dis_gef_conn[constraint.achievers.front()];
  if (!condition.PC.empty() || condition.f_PC.size() != 1) return {};
  return dis_gfl_conn[condition.f_PC.front().fl].lnf;
}

// Collects all that can be reached from `from`; the list grows while it is walked, and adding each
// goal once makes the walk end. A goal reaches itself, so an ordering of a goal before itself is
// refused as well.
bool leads_to(const std::vector<Ordering>& orderings, int from, int to) {
  std::vector<int> reached = {from};
  for (int i = 0; i < size_of(reached); ++i) {
    for (const Ordering& ordering : orderings) {
      if (ordering.before == reached[i]) push_unique(reached, ordering.after);
    }
  }
  return contains(reached, to);
}

// Leaves out an ordering that would close a cycle.
std::vector<Ordering> orderings_between(const std::vector<NumericCondition>& goals) {
  std::vector<int> goods;
  for (const NumericCondition& goal : goals) goods.push_back(goods_of(goal.fl));

  std::vector<Ordering> orderings;
  const auto order = [&](int first_fluent, int second_fluent) {
    const int before = index_of(goods, goods_of(first_fluent));
    const int after = index_of(goods, goods_of(second_fluent));
    // With 0 before 1 and 1 before 2 recorded, 2 before 0 is refused, since 0 already leads to 2.
    // Goods that no goal asks for give no ordering.
    if (before >= 0 && after >= 0 && !leads_to(orderings, after, before)) orderings.push_back({before, after});
  };
  for (const dis_ConConn& constraint : dis_gcon_conn) {
    if (const auto terms = compared_fluents(constraint); terms.size() >= 2) {
      order(terms[0].fl, terms[1].fl);
    } else if (constraint.connective == ConKind::SometimeBefore) {
      // The second achiever is what has to happen earlier, so its goods come first.
      order(first_bounded_fluent(constraint, 1), first_bounded_fluent(constraint, 0));
    }
  }
  return orderings;
}

std::vector<float> deadlines_of(const std::vector<NumericCondition>& goals, const std::vector<Ordering>& orderings) {
  std::vector<float> deadlines(goals.size());
  // Counts upward from the constant, giving 1000000, 1000001 and so on, so goals without a
  // deadline come last and keep their given order.
  std::iota(deadlines.begin(), deadlines.end(), kNoDeadline);
  for (const dis_ConConn& constraint : dis_gcon_conn) {
    const int load = first_bounded_fluent(constraint, 0);
    if (constraint.connective != ConKind::AlwaysWithin || load == kNoFluent) continue;
    // Such a constraint stands for every carrier, so one is enough: that of the first fact.
    const auto goal = std::ranges::find(goals, load, [](const NumericCondition& each) { return st_to_lo(0, each.fl); });
    if (goal != goals.end()) deadlines[goal - goals.begin()] = constraint.time1;
  }
  for (int goal = 0; goal < size_of(goals); ++goal) {
    for (const auto [before, after] : orderings) {
      // Equal deadlines are pulled apart too: if both are 40, the earlier goal gets 39. This is a
      // single pass over the goals; ranked_goals enforces the orderings themselves.
      if (before == goal && deadlines[before] >= deadlines[after]) deadlines[before] = deadlines[after] - 1;
    }
  }
  return deadlines;
}

}  // namespace

int st_to_lo(int position, int stored) {
  for (int function = 0; function < size_of(gfunctions); ++function) {
    if (!kLoadFunction(gfunctions[function].name) || gfunctions[function].arity() != 2) continue;
    const int load = find_relevant_fluent(function, {goods_of(stored), ft_arg(position, 0)});
    if (load != kNoFluent) return load;
  }
  return kNoFluent;
}

std::vector<NumericCondition> ranked_goals(const std::vector<NumericCondition>& goals) {
  const std::vector<Ordering> orderings = orderings_between(goals);
  const std::vector<float> deadlines = deadlines_of(goals, orderings);
  std::vector<int> ranking(goals.size());
  std::iota(ranking.begin(), ranking.end(), 0);
  std::ranges::stable_sort(ranking, {}, [&](int goal) { return deadlines[goal]; });

  // Repeats until a whole pass finds no pair reversed. With 0 before 2, the ranking 2, 0, 1
  // becomes 0, 2, 1. A swap can upset another ordering, hence the repetition; a cycle among the
  // orderings would keep the loop running forever.
  for (bool changed = true; changed;) {
    changed = false;
    for (const Ordering& ordering : orderings) {
      const auto before = std::ranges::find(ranking, ordering.before);
      const auto after = std::ranges::find(ranking, ordering.after);
      if (before < after) continue;
      std::iter_swap(before, after);
      changed = true;
    }
  }

  std::vector<NumericCondition> ranked;
  for (const int goal : ranking) ranked.push_back(goals[goal]);
  return ranked;
}

}  // namespace korvex
