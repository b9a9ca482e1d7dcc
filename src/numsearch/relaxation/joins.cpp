#include "numsearch/relaxation/joins.h"

#include <algorithm>
#include <utility>

#include "numsearch/key_table.h"
#include "support/containers.h"

namespace korvex {
namespace {

// What it costs to complete a join and visit its needers, in units of counting off one condition.
constexpr float kJoinOverhead = 8;

// The facts that most triggers need come first, so that what lists have in common is a prefix.
FlatLists<int> sorted_by_demand(const FlatLists<int>& lists, int num_facts) {
  std::vector<int> demand(num_facts);
  for (int list = 0; list < lists.size(); ++list) {
    for (const int fact : lists[list]) ++demand[fact];
  }
  FlatLists<int> sorted;
  std::vector<int> facts;
  for (int list = 0; list < lists.size(); ++list) {
    facts.assign(lists[list].begin(), lists[list].end());
    std::ranges::sort(facts, {}, [&](int fact) { return std::pair(-demand[fact], fact); });
    sorted.push_back(facts);
  }
  return sorted;
}

// Gives equal prefixes of the lists equal numbers.
struct Prefixes {
  FlatLists<int> of_list;  // shortest first
  std::vector<int> uses;   // by prefix: the lists that begin with it

  explicit Prefixes(const FlatLists<int>& lists) {
    KeyTable numbers;
    std::vector<int> prefixes;
    for (int list = 0; list < lists.size(); ++list) {
      prefixes.clear();
      Key key = 0;
      for (const int fact : lists[list]) {
        key += scrambled(fact);
        prefixes.push_back(numbers.find_or_insert(key, size_of(uses)));
        if (prefixes.back() == size_of(uses)) uses.push_back(0);
        ++uses[prefixes.back()];
      }
      of_list.push_back(prefixes);
    }
  }

  // The length of the list's prefix that saves most work as a join, or 0 when none saves any.
  int best_length(int list) const {
    int best = 0;
    float best_saving = 0;
    for (int length = 2; length <= size_of(of_list[list]); ++length) {
      const auto size = static_cast<float>(length);
      const float saving = size - 1 - (size + kJoinOverhead) / static_cast<float>(uses[of_list[list][length - 1]]);
      if (saving <= best_saving) continue;
      best = length;
      best_saving = saving;
    }
    return best;
  }
};

}  // namespace

Factoring factor_out_joins(const FlatLists<int>& preconditions, int num_facts) {
  constexpr int kNoJoin = -1;
  const FlatLists<int> lists = sorted_by_demand(preconditions, num_facts);
  const Prefixes prefixes(lists);
  std::vector<int> join_of_prefix(prefixes.uses.size(), kNoJoin);

  Factoring factoring;
  std::vector<int> conditions;
  for (int trigger = 0; trigger < lists.size(); ++trigger) {
    const int length = prefixes.best_length(trigger);
    conditions.assign(lists[trigger].begin() + length, lists[trigger].end());
    if (length > 0) {
      int& join = join_of_prefix[prefixes.of_list[trigger][length - 1]];
      if (join == kNoJoin) {
        join = factoring.joins.size();
        factoring.joins.push_back(lists[trigger].first(length));
      }
      conditions.push_back(num_facts + join);
    }
    factoring.conditions.push_back(conditions);
  }
  return factoring;
}

}  // namespace korvex
