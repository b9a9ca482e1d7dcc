// The planning graph, expanded in place: a fact is born mutex with all that its first achiever
// excludes, and a pair is cleared once some action can add one of the two while the other holds.
#include <cstdio>
#include <vector>

#include "localsearch/effect_lists.h"
#include "localsearch/mutex/mutex.h"
#include "pddl/names.h"
#include "support/brel.h"

namespace korvex {
namespace {

constexpr int kNever = -1;

bool has_mutex_pair(const std::vector<int>& conditions) {
  for (auto first = conditions.begin(); first != conditions.end(); ++first) {
    if (is_numeric_entry(*first)) continue;
    const auto excluded = [&](int second) { return !is_numeric_entry(second) && are_mutex_facts(*first, second); };
    if (std::any_of(first + 1, conditions.end(), excluded)) return true;
  }
  return false;
}

// Conditions of different time points may exclude each other, so only those of one are compared.
bool is_action_prec_mutex(const EfConn& action) {
  return std::ranges::any_of(kTimePoints,
                             [&](TimePoint point) { return has_mutex_pair(conditions_at(action, point)); });
}

// Facts reached during the present sweep count from the next one on.
bool has_reached_conditions(const EfConn& action) {
  bool reached = true;
  for_each_open_condition(action, [&](int entry, TimePoint) {
    if (is_numeric_entry(entry)) return;
    // A fact first added in sweep 3 gets level 4, and 4 <= 3 fails, so an action later in that
    // sweep still has to wait for it.
    reached = reached && gft_conn[entry].level != kNever && gft_conn[entry].level <= gmutex_level;
  });
  return reached;
}

// Sweeps over the effects until nothing changes. A pair is set only while one of its facts is
// being reached for the first time, and is otherwise only cleared, so the work is finite. `clock_`
// ticks on each change, and the stamps taken from it tell which actions are worth another visit.
class Expansion {
 public:
  // Says whether anything changed.
  bool sweep() {
    const long before = clock_;
    for (int effect = 0; effect < size_of(gef_conn); ++effect) {
      const EfConn& action = gef_conn[effect];
      if (action.level != kNever) {
        if (has_changed_rows(action, visited_at_[effect])) revisit(effect);
      } else if (has_reached_conditions(action) && !is_action_prec_mutex(action)) {
        apply_first_time(effect);
      }
    }
    return clock_ != before;
  }

 private:
  void set_pair(int first, int second) {
    // Skipping pairs already set keeps `gnum_mutex` a count of distinct pairs and the stamps a
    // record of real changes.
    if (first == second || are_mutex_facts(first, second)) return;
    set_bit(FT_FT_mutex[first], second);
    set_bit(FT_FT_mutex[second], first);
    grown_at_[first] = grown_at_[second] = ++clock_;
    ++gnum_mutex;
  }

  void clear_pair(int first, int second) {
    if (!are_mutex_facts(first, second)) return;
    clear_bit(FT_FT_mutex[first], second);
    clear_bit(FT_FT_mutex[second], first);
    shrunk_at_[first] = shrunk_at_[second] = ++clock_;
    --gnum_mutex;
  }

  // An action can clear a further pair only after an add gained a partner or a condition lost one.
  bool has_changed_rows(const EfConn& action, long since) const {
    bool changed = false;
    for_each_added_fact(action, [&](int fact) { changed |= grown_at_[fact] > since; });
    if (!changed) for_each_condition_fact(action, [&](int fact) { changed |= shrunk_at_[fact] > since; });
    return changed;
  }

  void apply_first_time(int effect) {
    EfConn& action = gef_conn[effect];
    mutex_fixpoint_hooks.first_applied(effect);
    action.level = gmutex_level;
    // Advances the clock even if no pair changes, so a first application counts as a change and
    // the facts it adds get a sweep in which they can be used.
    visited_at_[effect] = clock_++;

    std::vector<int> known_adds;
    for_each_added_fact(action, [&](int fact) {
      if (gft_conn[fact].level != kNever) return known_adds.push_back(fact);
      gft_conn[fact].level = gmutex_level + 1;
      // Collected anew for each fact: when the action deletes its own condition, the pairs just
      // set have widened that condition's row.
      collect_excluded_facts(action, excluded_);
      for_each_bit(excluded_, [&](int other) { set_pair(fact, other); });
    });
    // Whatever one action adds is taken to hold together, so pairs among its adds go, including
    // those set just above.
    for_each_added_fact(
        action, [&](int first) { for_each_added_fact(action, [&](int second) { clear_pair(first, second); }); });
    collect_excluded_facts(action, excluded_);
    for (const int fact : known_adds) clear_pairs_not_excluded(fact);
  }

  void revisit(int effect) {
    const EfConn& action = gef_conn[effect];
    // Stamped before the clearing, so that if this visit shrinks the row of one of the action's
    // own conditions, the next sweep comes back to it.
    visited_at_[effect] = clock_;
    collect_excluded_facts(action, excluded_);
    for_each_added_fact(action, [&](int fact) { clear_pairs_not_excluded(fact); });
  }

  // Expects `excluded_` to be filled for the action that adds `fact`. What that action does not
  // exclude can hold while it adds the fact, so the pair goes: row 1110 with excluded 0110 loses
  // 1000. Each word is masked before its bits are visited, so clearing them does not disturb the
  // walk.
  void clear_pairs_not_excluded(int fact) {
    const ConstBitSpan row = FT_FT_mutex[fact];
    for (std::size_t i = 0; i < row.size(); ++i) {
      for_each_bit_of_word(i, row[i] & ~excluded_[i], [&](int other) { clear_pair(fact, other); });
    }
  }

  long clock_ = 0;  // counts the changes
  std::vector<long> grown_at_ = std::vector<long>(gft_conn.size());
  std::vector<long> shrunk_at_ = std::vector<long>(gft_conn.size());
  std::vector<long> visited_at_ = std::vector<long>(gef_conn.size());
  BitRow excluded_ = make_bit_row(size_of(gft_conn));
};

void trace_sweep() {
  const auto count_reached = [](const auto& table) {
    return std::ranges::count_if(table, [](const auto& record) { return record.level != kNever; });
  };
  printf("\n Level %3d:%5td facts, %5td ops and %5d mutex relations", gmutex_level, count_reached(gft_conn),
         count_reached(gef_conn), gnum_mutex);
}

}  // namespace

void collect_excluded_facts(const EfConn& action, BitSpan facts) {
  clear_bits(facts);
  for_each_condition_fact(action, [&](int fact) { unite(facts, FT_FT_mutex[fact]); });
  for_each_deleted_fact(action, [&](int fact) { set_bit(facts, fact); });
}

void calc_mutex(const State& init) {
  FT_FT_mutex = BitMatrix(size_of(gft_conn), size_of(gft_conn));
  gnum_mutex = 0;
  gmutex_level = 0;
  for (EfConn& action : gef_conn) action.level = kNever;
  for (FtConn& fact : gft_conn) fact.level = kNever;
  // Entries index `gft_conn`, so they must be plain facts. As they count as reached from the
  // start, no two of them ever become mutex.
  for (const int fact : init.F) {
    gft_conn[fact].level = 0;
    mutex_fixpoint_hooks.initial_fact(fact);
  }

  Expansion expansion;
  // The last sweep changes nothing. If sweep 4 is the last to change anything, its new facts have
  // level 5, and the idle sweep 5 leaves `gmutex_level` at 6.
  for (bool changed = true; changed;) {
    changed = expansion.sweep();
    ++gmutex_level;
    if (traces_at(2)) trace_sweep();
  }
  mutex_fixpoint_hooks.finished();
}

bool are_goal_reachable_and_non_mutex() {
  std::vector<int> goals = ggoal_state.F;
  std::erase_if(goals, is_numeric_entry);
  // Reachability comes first, since a fact that was never reached may have no pairs and would pass
  // the second test.
  for (const int goal : goals) {
    if (gft_conn[goal].level != kNever) continue;
    printf("Goal unreachable %d", goal);
    print_ft_name(goal);
    return false;
  }
  for (auto first = goals.begin(); first != goals.end(); ++first) {
    const auto second = std::find_if(first + 1, goals.end(), [&](int goal) { return are_mutex_facts(*first, goal); });
    if (second == goals.end()) continue;
    printf("Mutex Goals: ");
    print_ft_name(*first);
    printf("--");
    print_ft_name(*second);
    return false;
  }
  return true;
}

}  // namespace korvex
