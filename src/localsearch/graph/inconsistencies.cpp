/*
 * Keeps the lists of failing conditions and threats in step with the levels. Entries go in through
 * push_unique, so a repeated insertion changes nothing, and leave through unlist, which does not
 * preserve order. for_each_use supplies what a level requires, for facts and comparisons alike.
 * `Brel.num_incons` follows only when count_inconsistencies is called, so it is out of date after
 * a change until then.
 */
#include "localsearch/graph/inconsistencies.h"

#include <cstdio>

#include "localsearch/names.h"
#include "localsearch/numeric/values.h"
#include "support/fatal.h"

namespace korvex {
namespace {

// Tested after the insertion, so 9999 entries fit in a list and the 10000th ends the run.
constexpr int kMaxInconsistencies = 9999;

// The lists stay short, so searching them is cheaper than keeping an index for each fact and level.
bool unlist(std::vector<Inconsistency>& list, Inconsistency entry) {
  const int index = index_of(list, entry);
  if (index < 0) return false;
  list[index] = list.back();
  list.pop_back();
  return true;
}

void trace_change(const char* change, std::string (*name)(int), const GraphLevel& level, int fact) {
  if (traces_at(3) && num_try > 0) printf("\n New %s: %s   Level %d ", change, name(fact).c_str(), level.level);
}

}  // namespace

int count_inconsistencies() {
  return Brel.num_incons = size_of(unsup_fact) + size_of(treated_c_l) + size_of(unsup_num_fact);
}

void insert_unsup_fact(GraphLevel& level, int fact) {
  if (!push_unique(unsup_fact, Inconsistency{&level, fact})) return;
  trace_change("False Fact", print_ft_name_string, level, fact);
  if (size_of(unsup_fact) > kMaxInconsistencies) fail_on_full_table();
}

void insert_treated_fact(GraphLevel& level, int fact) {
  if (!push_unique(treated_c_l, Inconsistency{&level, fact})) return;
  trace_change("Treated Noop", print_noop_name_string, level, fact);
  if (size_of(treated_c_l) > kMaxInconsistencies) fail_on_full_table();
}

void remove_treated_noop(GraphLevel& level, int fact) {
  if (unlist(treated_c_l, {&level, fact})) trace_change("Not Treated Noop", print_noop_name_string, level, fact);
}

void remove_false_fact(GraphLevel& level, int fact) {
  if (level.is_used(fact) && level.level > 0 && !level.is_true(fact)) return;
  if (unlist(unsup_fact, {&level, fact})) trace_change("True Fact", print_ft_name_string, level, fact);
}

void list_unsupported_facts(GraphLevel& level) {
  for_each_use(level, [&](int entry, TimePoint point) {
    if (is_numeric_entry(entry)) return;
    if (!level.is_true(entry) || (point != TimePoint::Start && level.deletes_at_start(entry))) {
      insert_unsup_fact(level, entry);
    }
  });
}

void retest_comparisons(GraphLevel& level) {
  std::vector<int> failing;
  for_each_use(level, [&](int entry, TimePoint point) {
    const std::vector<float>& values = point == TimePoint::Start ? level.values : level.values_after_start;
    // Comparisons are negative among the conditions and positive in the list: -7 is stored as 7.
    if (is_numeric_entry(entry) && !comparison_holds(entry, values)) failing.push_back(-entry);
  });
  // Walking downwards matters: unlist moves the last entry into the gap, and that one has been
  // tested already.
  for (int index = size_of(unsup_num_fact) - 1; index >= 0; --index) {
    const Inconsistency entry = unsup_num_fact[index];
    if (entry.level == &level && !contains(failing, entry.position)) unlist(unsup_num_fact, entry);
  }
  for (const int comparison : failing) push_unique(unsup_num_fact, Inconsistency{&level, comparison});
  if (size_of(unsup_num_fact) > kMaxInconsistencies) fail("exit 2\n");
}

void check_num_prec() {
  for (GraphLevel* level : vectlevel) {
    // Only adds facts: entries of `unsup_fact` that have come true stay listed, whereas the
    // comparisons are also cleared of those that hold.
    list_unsupported_facts(*level);
    retest_comparisons(*level);
  }
}

}  // namespace korvex
