#include "partition/intermediate/goal_agenda.h"

#include <algorithm>

#include "localsearch/effect_lists.h"
#include "localsearch/mutex/mutex.h"

namespace korvex {
namespace {

struct RankedGoal {
  int fact = 0;
  bool unordered = true;  // no other goal must come before or after it
  int degree = 0;         // the goals that must come before it, less those that must come after

  auto rank() const { return std::pair(unordered, degree); }
};

// Looks one step back only, and does not ask whether a condition holds from the start.
bool possibly_achievable(int fact, ConstBitSpan switched_off) {
  const auto is_usable = [&](int ef) { return !test_bit(switched_off, ef); };
  return std::ranges::any_of(gft_conn[fact].add_by, [&](int achiever) {
    bool supported = is_usable(achiever);
    for_each_condition_fact(gef_conn[achiever], [&](int condition) {
      supported = supported && std::ranges::any_of(gft_conn[condition].add_by, is_usable);
    });
    return supported;
  });
}

// Row a holds the goals that goal a must precede, directly or through others.
BitMatrix detect_ordering_constraints(const std::vector<int>& goals) {
  const int count = size_of(goals);
  BitMatrix precedes(count, count);
  for (int a = 0; a < count; ++a) {
    for (int b = 0; b < count; ++b) {
      if (a != b && !possibly_achievable(goals[a], FT_EF_mutex[goals[b]])) set_bit(precedes[a], b);
    }
  }
  for (int via = 0; via < count; ++via) {
    for (int a = 0; a < count; ++a) {
      if (test_bit(precedes[a], via)) unite(precedes[a], precedes[via]);
    }
  }
  return precedes;
}

void build_goal_agenda(const std::vector<int>& goals, const BitMatrix& precedes) {
  std::vector<RankedGoal> ranked;
  for (const int goal : goals) ranked.push_back({goal});
  for (int a = 0; a < size_of(goals); ++a) {
    for_each_bit(precedes[a], [&](int b) {
      if (a == b) return;
      --ranked[a].degree;
      ++ranked[b].degree;
      ranked[a].unordered = ranked[b].unordered = false;
    });
  }
  std::ranges::stable_sort(ranked, {}, &RankedGoal::rank);

  ggoal_agenda.assign(1, {});
  for (int i = 0; i < size_of(ranked); ++i) {
    if (i > 0 && ranked[i].rank() != ranked[i - 1].rank()) ggoal_agenda.emplace_back();
    ggoal_agenda.back().push_back(ranked[i].fact);
  }
}

}  // namespace

void modify_ft_ef_mutex() {
  for (int fact = 0; fact < size_of(gft_conn); ++fact) {
    for (const int achiever : gft_conn[fact].add_by) {
      clear_bit(FT_EF_mutex[fact], achiever);
      clear_bit(EF_FT_mutex[achiever], fact);
    }
  }
}

void compute_goal_agenda(const State& goal) {
  std::vector<int> goals = goal.F;
  std::erase_if(goals, is_numeric_entry);
  build_goal_agenda(goals, detect_ordering_constraints(goals));
  std::ranges::copy_if(goal.F, std::back_inserter(ggoal_agenda.back()), is_numeric_entry);
}

void twist_goal_order(State& out) {
  out.F.clear();
  for (const std::vector<int>& group : ggoal_agenda) append(out.F, group);
  source_to_dest(ggoal_state, out);
}

}  // namespace korvex
