#include "partition/generic/goal_assignment.h"

#include <algorithm>
#include <compare>
#include <cstdio>
#include <limits>
#include <numeric>
#include <span>
#include <tuple>
#include <utility>

#include "pddl/names.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

constexpr int MAX_TEMPLATES = 200000;

// Groups that constraints tie together, directly or through others, and those constraints. No other
// constraint cares which targets these groups get.
struct RelatedGroups {
  std::vector<int> groups;  // ascending
  std::vector<const dis_ConConn*> constraints;
};

// One target fact for each of some related groups.
using Combination = std::vector<int>;

bool holds_at_start(int fact) { return contains(dis_ginitial_state.F, fact); }

// A fact may belong to several groups, and a target chosen for one of them is a node of the others
// too: it rules out every other node of each.
bool conflicts(int condition, const Combination& combination) {
  if (is_negated_fact(condition)) return contains(combination, positive_fact(condition));
  const int group = state_group_of(condition);
  return group != kNoGroup && std::ranges::any_of(combination, [&](int target) {
           return target != condition && transitiveGraph[group].node_of(target) >= 0;
         });
}

// Whether `fact` is true at some point on the way from the start to `target`.
bool is_landmark_element(int fact, int target) {
  const int number = state_group_of(target);
  const TransitiveGraph& group = transitiveGraph[number];
  if (!is_chain(group)) return fact == target || holds_at_start(fact);
  if (group.node_of(fact) < 0) return false;

  const std::vector<bool>& marks = reachable_nodes[number];
  const auto is_marked = [&](const TransitiveEdge& edge) { return edge.to < size_of(marks) && marks[edge.to]; };
  auto node = static_cast<int>(std::ranges::find_if(group.nodes, holds_at_start) - group.nodes.begin());
  if (node == size_of(group.nodes)) return false;
  // Counting edges does not rule out a cycle, hence the bound.
  for (int steps = 0; steps < size_of(group.nodes); ++steps) {
    if (group.nodes[node] == fact) return true;
    const std::span<const TransitiveEdge> edges = group.edges_from(node);
    const auto onward = std::ranges::find_if(edges, is_marked);
    if (group.nodes[node] == target || onward == edges.end()) break;
    node = onward->to;
  }
  return false;
}

template <class Test>
bool some_achiever_passes(std::span<const int> achievers, Test&& test) {
  return std::ranges::any_of(achievers, [&](int ef) { return std::ranges::all_of(dis_gef_conn[ef].PC, test); });
}

enum class Verdict { Kept, Risked, Violated };

// The targets tell what is reached on the way, not in which order. A `sometime-before` whose both
// conditions are reached along the way is only kept when the second comes first, so it is at risk;
// a `sometime-after` likewise, unless its second condition is a target and so holds at the end.
Verdict judge(const Combination& combination, const dis_ConConn& constraint) {
  if (constraint.connective == ConKind::AtEnd || constraint.connective == ConKind::Always) {
    const bool met =
        some_achiever_passes(constraint.achievers, [&](int fact) { return !conflicts(fact, combination); });
    return met ? Verdict::Kept : Verdict::Violated;
  }
  const auto is_reached = [&](int fact) {
    return std::ranges::any_of(combination, [&](int target) { return is_landmark_element(fact, target); });
  };
  if (!some_achiever_passes(constraint.first_achievers(), is_reached)) return Verdict::Kept;
  if (!some_achiever_passes(constraint.second_achievers(), is_reached)) return Verdict::Violated;
  if (constraint.connective == ConKind::SometimeAfter) {
    const auto is_target = [&](int fact) { return contains(combination, fact); };
    return some_achiever_passes(constraint.second_achievers(), is_target) ? Verdict::Kept : Verdict::Risked;
  }
  const bool second_comes_first = some_achiever_passes(constraint.second_achievers(), holds_at_start);
  return constraint.connective == ConKind::SometimeBefore && !second_comes_first ? Verdict::Risked : Verdict::Kept;
}

// What a combination costs: the weight that it violates, among equals the weight that it risks, and
// then the targets that clash with others.
struct Violation {
  double violated = 0;
  double risked = 0;
  int clashes = 0;

  auto operator<=>(const Violation&) const = default;
};

Violation calculate_violation(const Combination& combination, const RelatedGroups& related) {
  Violation total;
  for (const dis_ConConn* constraint : related.constraints) {
    switch (judge(combination, *constraint)) {
      case Verdict::Kept: break;
      case Verdict::Risked: total.risked += constraint->weight; break;
      case Verdict::Violated: total.violated += constraint->weight; break;
    }
  }
  return total;
}

bool is_ruled_out_by_a_goal(int fact) {
  return std::ranges::any_of(saved_dis_gflogic_goal,
                             [&](int goal) { return is_negated_fact(goal) && positive_fact(goal) == fact; });
}

std::vector<int> candidate_targets(int group, int assigned) {
  if (assigned != kUnassigned) return {assigned};
  std::vector<int> targets;
  for (int node = 0; node < size_of(reachable_nodes[group]); ++node) {
    const int fact = transitiveGraph[group].nodes[node];
    if (reachable_nodes[group][node] && !is_ruled_out_by_a_goal(fact)) targets.push_back(fact);
  }
  return targets;
}

// Visits every choice of one candidate for each group, the last group changing fastest.
template <class Visit>
void multiply_group_elements(const std::vector<std::vector<int>>& candidates, Visit&& visit) {
  double count = 1;
  for (const std::vector<int>& targets : candidates) count = std::min(count, MAX_TEMPLATES + 1.0) * size_of(targets);
  if (count > MAX_TEMPLATES) {
    std::fprintf(stderr, "MAX_TEMPLATES=%d is too small\n", MAX_TEMPLATES);
    end_run(ExitStatus::Error);
  }
  Combination combination(candidates.size());
  for (int number = 0; number < count; ++number) {
    for (int place = size_of(candidates) - 1, rest = number; place >= 0; --place) {
      combination[place] = candidates[place][rest % size_of(candidates[place])];
      rest /= size_of(candidates[place]);
    }
    visit(combination);
  }
}

// By fact: the groups that hold it.
using GroupsOfFact = std::vector<std::vector<int>>;

GroupsOfFact groups_of_facts() {
  GroupsOfFact groups(grelevant_facts.size());
  for (int group = 0; group < size_of(transitiveGraph); ++group) {
    for (const int fact : transitiveGraph[group].nodes) groups[fact].push_back(group);
  }
  return groups;
}

// A target clashes where it is a node of a group whose target is another fact: if the group is
// right, the two cannot hold together at the end. The combination is tried in `assignment`, which
// gets back what it held.
int count_clashes(const Combination& combination, const RelatedGroups& related, std::vector<int>& assignment,
                  const GroupsOfFact& groups_of_fact) {
  Combination held(combination.size());
  for (int place = 0; place < size_of(combination); ++place) {
    held[place] = std::exchange(assignment[related.groups[place]], combination[place]);
  }
  const auto clashes = [&](int target) {
    return std::ranges::any_of(groups_of_fact[target], [&](int group) {
      return assignment[group] != kUnassigned && assignment[group] != target;
    });
  };
  const auto count = static_cast<int>(std::ranges::count_if(combination, clashes));
  for (int place = 0; place < size_of(combination); ++place) assignment[related.groups[place]] = held[place];
  return count;
}

void assign_best_combination(const RelatedGroups& related, std::vector<int>& assignment,
                             const GroupsOfFact& groups_of_fact) {
  std::vector<std::vector<int>> candidates;
  for (const int group : related.groups) candidates.push_back(candidate_targets(group, assignment[group]));
  constexpr double kNever = std::numeric_limits<double>::infinity();
  Violation least = {kNever, kNever};
  Combination best;
  multiply_group_elements(candidates, [&](const Combination& combination) {
    Violation violation = calculate_violation(combination, related);
    if (std::tie(violation.violated, violation.risked) > std::tie(least.violated, least.risked)) return;
    violation.clashes = count_clashes(combination, related, assignment, groups_of_fact);
    if (violation >= least) return;
    least = violation;
    best = combination;
  });
  for (int place = 0; place < size_of(best); ++place) assignment[related.groups[place]] = best[place];
}

// The groups are guesses. This proves that no state holds two of a group's facts: the start has at
// most one, and whatever adds one needs and deletes another.
bool is_exclusive(const TransitiveGraph& group) {
  const auto is_member = [&](int fact) { return group.node_of(fact) >= 0; };
  const auto moves_within = [&](int ef) {
    const dis_EfConn& effect = dis_gef_conn[ef];
    const auto members_added = [&](int sum, int sibling) {
      return sum + static_cast<int>(std::ranges::count_if(dis_gef_conn[sibling].A, is_member));
    };
    const std::vector<int>& siblings = gop_conn[effect.op].E;
    return std::accumulate(siblings.begin(), siblings.end(), 0, members_added) == 1 &&
           std::ranges::any_of(effect.D, [&](int fact) { return is_member(fact) && contains(effect.PC, fact); });
  };
  return std::ranges::count_if(dis_ginitial_state.F, is_member) <= 1 && std::ranges::all_of(group.nodes, [&](int fact) {
           return std::ranges::all_of(dis_gft_conn[fact].A, moves_within);
         });
}

std::vector<int> assign_hard_goals() {
  std::vector<int> assignment(transitiveGraph.size(), kUnassigned);
  for (const int goal : saved_dis_gflogic_goal) {
    const int group = group_id(goal);
    if (group == kNoGroup) {
      std::printf("Warning: cannot find corresponding state group for fact %s\n", dis_ft_name_string(goal).c_str());
    } else if (!is_negated_fact(goal)) {
      if (assignment[group] != kUnassigned && assignment[group] != goal && is_exclusive(transitiveGraph[group])) {
        std::fputs("Goal can be simplified to FALSE. No plan will solve it\n", stderr);
        end_run(ExitStatus::Finished);
      }
      assignment[group] = goal;
    }
  }
  return assignment;
}

// A marker that the start holds says only that its condition held there, and no step takes it away.
// As the goal of a hard `at end` it has to be reached anew, through its achievers, in the last state.
void add_end_marker_goal(const dis_ConConn& constraint) {
  push_unique(saved_dis_gflogic_goal, constraint.fact);
  if (constraint.hard) std::erase(dis_ginitial_state.F, constraint.fact);
}

void add_marker_goals() {
  for (const dis_ConConn& constraint : dis_gcon_conn) {
    const ConKind kind = constraint.connective;
    if (kind == ConKind::Always) saved_dis_gflogic_goal.push_back(constraint.fact);
    if (kind == ConKind::AtEnd && groups_of(constraint).empty()) add_end_marker_goal(constraint);
  }
}

// The groups are guesses, and a goal may take a group's target where a hard `at end` wants another of
// its facts at the same time. A plan may still hold both, so such a constraint is planned for through
// its marker, and the trajectory check judges it.
void add_goals_for_end_states_ruled_out(const std::vector<int>& assignment) {
  Combination targets;
  for (const int target : assignment) {
    if (target != kUnassigned) targets.push_back(target);
  }
  for (const dis_ConConn& constraint : dis_gcon_conn) {
    if (constraint.hard && constraint.connective == ConKind::AtEnd && !groups_of(constraint).empty() &&
        judge(targets, constraint) == Verdict::Violated) {
      add_end_marker_goal(constraint);
    }
  }
}

// The groups fall into disjoint sets. Each set is stored at the place of one of its members.
std::vector<RelatedGroups> relate_groups() {
  std::vector<int> parent(transitiveGraph.size());
  std::iota(parent.begin(), parent.end(), 0);
  const auto root_of = [&](int group) {
    while (parent[group] != group) group = parent[group] = parent[parent[group]];
    return group;
  };
  std::vector<std::pair<const dis_ConConn*, int>> anchored;  // each constraint with one of its groups
  for (const dis_ConConn& constraint : dis_gcon_conn) {
    if (!depends_on_targets(constraint)) continue;
    const std::vector<int> groups = groups_of(constraint);
    for (const int group : groups) parent[root_of(group)] = root_of(groups.front());
    if (!groups.empty()) anchored.emplace_back(&constraint, groups.front());
  }
  std::vector<RelatedGroups> sets(transitiveGraph.size());
  for (int group = 0; group < size_of(parent); ++group) sets[root_of(group)].groups.push_back(group);
  for (const auto& [constraint, group] : anchored) sets[root_of(group)].constraints.push_back(constraint);
  return sets;
}

}  // namespace

std::vector<int> get_optimal_assignment() {
  std::vector<int> assignment = assign_hard_goals();
  add_marker_goals();
  const std::vector<bool> required = groups_requiring_enumeration();
  const auto needs_target = [&](int group) { return required[group] && assignment[group] == kUnassigned; };
  const GroupsOfFact groups_of_fact = groups_of_facts();
  for (const RelatedGroups& related : relate_groups()) {
    if (std::ranges::any_of(related.groups, needs_target)) assign_best_combination(related, assignment, groups_of_fact);
  }
  add_goals_for_end_states_ruled_out(assignment);
  return assignment;
}

}  // namespace korvex
