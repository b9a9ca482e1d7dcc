/*
 * Cuts the way to one goal into a chain of goal sets. The facts necessary for the goal are read
 * off the subspace of the start state and become entries, which are sorted first by necessity and
 * then by mutexes. One walk over the sorted entries builds the sets, each drawing on the one
 * before it, and the goal follows by itself. The second sort relies on the first, because it takes
 * back exchanges that leave a necessary fact behind one that needs it.
 */
#include "partition/intermediate/intermediate_goals.h"

#include <algorithm>
#include <cstdio>

#include "localsearch/mutex/mutex.h"
#include "partition/intermediate/subspace.h"
#include "pddl/names.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

constexpr int kMaxIntermediateGoals = 500;

// The lists name facts, not positions, so they stay right when the sorts exchange entries.
struct ImgEntry {
  int fact = 0;
  std::vector<int> pred = {};      // the intermediate goals to pass before it
  std::vector<int> succ = {};      // those that it must be passed before
  std::vector<int> unserved = {};  // the successors for whose sake the goal sets still carry it
};

void print_numbers(const std::vector<int>& facts) {
  for (const int fact : facts) std::printf("%d ", fact);
}

class IntermediateGoals {
 public:
  IntermediateGoals(const Subspace& space, int goal) : necessary_(find_necessary_facts(space)) {
    for_each_bit(necessary_[goal], [&](int fact) { img_.push_back({fact}); });
    // Exactly 500 entries still pass. The goal is not among them, since its own row does not
    // contain it.
    if (size_of(img_) > kMaxIntermediateGoals) {
      fail("error:MAX_IMG_FACTS too small %d < %d\n", kMaxIntermediateGoals, size_of(img_));
    }
    for (ImgEntry& entry : img_) {
      for (const ImgEntry& other : img_) {
        if (precedes(other.fact, entry.fact)) entry.pred.push_back(other.fact);
        if (precedes(entry.fact, other.fact)) entry.succ.push_back(other.fact);
      }
      entry.unserved = entry.succ;
      std::printf("fact %d: ", entry.fact);
      print_numbers(entry.pred);
      std::printf("\n");
    }
  }

  // Each exchange brings an entry with fewer predecessors to the front, so this ends.
  void sort_by_precedence() {
    // Place i is settled only by a scan without an exchange. If 7 needs 9 and 5 needs both, the
    // order 5 7 9 becomes 7 5 9 and then 9 5 7 at place 0, and 9 7 5 at place 1.
    for (int i = 0; i < size_of(img_);) {
      bool exchanged = false;
      for (int k = i + 1; k < size_of(img_); ++k) {
        if (!precedes(img_[k].fact, img_[i].fact) && !(img_[k].pred.empty() && !img_[i].pred.empty())) continue;
        std::printf("swapping %d with %d\n", img_[i].fact, img_[k].fact);
        std::swap(img_[i], img_[k]);
        exchanged = true;
      }
      if (!exchanged) ++i;
    }
  }

  // Of two unrelated facts, the one that cannot be reached while the other holds goes first.
  void sort_by_mutexes(const State& start) {
    for (int i = 0; i < size_of(img_); ++i) {
      for (int k = i + 1; k < size_of(img_); ++k) {
        const int early = img_[i].fact;
        const int late = img_[k].fact;
        // An exchange takes both tests: the later fact is out of reach while the earlier holds,
        // and the earlier is in reach while the later holds. If both or neither can be reached
        // that way, the order stays.
        if (precedes(early, late) || reachable_mutex_a_fact(start, late, early)) continue;
        if (!reachable_mutex_a_fact(start, early, late)) continue;
        std::printf("mutex swapping %d with %d\n", early, late);
        std::swap(img_[i], img_[k]);
        // The exchange also moves both entries past those between i and k, so the whole order is
        // checked again.
        if (!respects_precedence()) std::swap(img_[i], img_[k]);
      }
    }
  }

  void print() const {
    std::printf("\nSorted IMG:");
    for (const ImgEntry& entry : img_) {
      std::printf("%d ", entry.fact);
      print_ft_name(entry.fact);
      std::printf(" in %d out %d num_pred %d rank 0\n", size_of(entry.pred), size_of(entry.succ), size_of(entry.pred));
    }
  }

  // Each set is one entry's fact, with those of the set before that are still of use.
  GoalSets build_goal_sets() {
    GoalSets sets;
    std::vector<int> previous;
    for (const ImgEntry& entry : img_) {
      std::vector<int>& set = sets.emplace_back(1, entry.fact);
      // A fact left out here does not come back, since the next set draws only on this one.
      for (const int fact : previous) {
        if (are_mutex_facts(entry.fact, fact)) {
          std::printf("%d not entered as it is mutex with %d\n", fact, entry.fact);
        } else if (!precedes(fact, entry.fact) || still_serves(fact, entry.fact, previous)) {
          set.push_back(fact);
        }
      }
      previous = set;
    }
    return sets;
  }

 private:
  bool precedes(int first, int second) const { return test_bit(necessary_[second], first); }

  bool respects_precedence() const {
    for (auto entry = img_.begin(); entry != img_.end(); ++entry) {
      const auto is_predecessor = [&](const ImgEntry& other) { return precedes(other.fact, entry->fact); };
      if (std::any_of(entry, img_.end(), is_predecessor)) return false;
    }
    return true;
  }

  // Strikes off the successors of `fact` that a later fact, `next` or one of `previous`, stands for.
  bool still_serves(int fact, int next, const std::vector<int>& previous) {
    // What is struck off stays struck off for later sets. If 1 has the unrelated successors 2 and
    // 3, it loses 2 when the set for 2 is built but is kept for 3; at 3 its list runs empty and it
    // is dropped.
    std::vector<int>& unserved = std::ranges::find(img_, fact, &ImgEntry::fact)->unserved;
    std::erase_if(unserved, [&](int successor) {
      const auto stands_for_it = [&](int later) {
        return precedes(fact, later) && (later == successor || precedes(later, successor));
      };
      return stands_for_it(next) || std::ranges::any_of(previous, stands_for_it);
    });
    return !unserved.empty();
  }

  BitMatrix necessary_;
  std::vector<ImgEntry> img_;
};

void print_goal_sets(const GoalSets& sets) {
  std::printf("\nIMG sub-agenda is:");
  for (int number = 0; number < size_of(sets); ++number) {
    std::printf("\n%5s %3d: ", number == 0 ? "entry" : "", number);
    print_numbers(sets[number]);
  }
  std::printf("\n");
}

}  // namespace

GoalSets find_intermediate_goals(const State& start, int goal) {
  // Numeric goals must leave here, because the code below uses the goal as a fact index.
  if (is_numeric_entry(goal)) return {{goal}};
  std::printf("\nfinding IMG...");
  const Subspace space = build_subspace(start);
  if (!space.reaches(goal)) {
    std::printf("Gf not included in built space\n");
    return {{goal}};
  }
  IntermediateGoals goals(space, goal);
  goals.sort_by_precedence();
  goals.sort_by_mutexes(start);
  goals.print();
  GoalSets sets = goals.build_goal_sets();
  sets.push_back({goal});
  print_goal_sets(sets);
  return sets;
}

}  // namespace korvex
