#include "constraints/state_invariants.h"

#include <cstdio>
#include <span>
#include <utility>
#include <vector>

#include "constraints/constraint_table.h"
#include "numsearch/hooks.h"
#include "numsearch/successor.h"
#include "pddl/names.h"
#include "support/bit_rows.h"
#include "support/brel.h"
#include "support/containers.h"

namespace korvex {
namespace {

// A record's condition holds while one of its achievers is applicable. A step can falsify it only
// by deleting a fact that an achiever needs, unless the achievers read fluents or derived facts.
struct Invariants {
  std::vector<const dis_ConConn*> records;
  std::vector<bool> kept;                    // by place in the constraint table
  std::vector<std::vector<int>> watchers;    // by fact: the records with an achiever that needs it
  std::vector<int> unwatched;                // records that any step may falsify
  std::vector<int> due;                      // the records to judge after one step
  std::vector<std::span<const int>> barred;  // the achievers of conditions that no state may meet
  BitRow facts;                              // clear between calls
};

Invariants invariants;

bool can_only_fail_by_deletion(const dis_ConConn& record) {
  return std::ranges::all_of(record.achievers, [](int effect) {
    const dis_EfConn& achiever = dis_gef_conn[effect];
    return achiever.f_PC.empty() &&
           std::ranges::none_of(achiever.PC, [](int fact) { return dis_gft_conn[fact].derived; });
  });
}

void watch(const dis_ConConn& record) {
  const int number = size_of(invariants.records);
  invariants.records.push_back(&record);
  invariants.kept[&record - dis_gcon_conn.data()] = true;
  if (!can_only_fail_by_deletion(record)) {
    invariants.unwatched.push_back(number);
    return;
  }
  for (const int effect : record.achievers) {
    for (const int fact : dis_gef_conn[effect].PC) push_unique(invariants.watchers[fact], number);
  }
}

bool breaks_invariant(const dis_State& state, int op) {
  std::vector<int>& due = invariants.due;
  due = invariants.unwatched;
  for (const int effect : dis_gop_conn[op].E) {
    for (const int fact : dis_gef_conn[effect].D) append(due, invariants.watchers[fact]);
  }
  if (due.empty() && invariants.barred.empty()) return false;

  BitRow& facts = invariants.facts;
  for (const int fact : state.F) set_bit(facts, fact);
  const bool broken =
      std::ranges::any_of(
          due, [&](int number) { return !some_applicable(invariants.records[number]->achievers, state, facts); }) ||
      std::ranges::any_of(invariants.barred,
                          [&](std::span<const int> achievers) { return some_applicable(achievers, state, facts); });
  for (const int fact : state.F) clear_bit(facts, fact);
  return broken;
}

void install_hook() {
  const bool idle = invariants.records.empty() && invariants.barred.empty();
  invariant_hooks.breaks_invariant = idle ? nullptr : breaks_invariant;
}

}  // namespace

void install_state_invariants() {
  invariants = {};
  invariants.kept.resize(dis_gcon_conn.size());
  invariants.watchers.resize(dis_gft_conn.size());
  invariants.facts = make_bit_row(size_of(dis_gft_conn));
  const BitRow start = facts_of(dis_ginitial_state);
  for (const dis_ConConn& record : dis_gcon_conn) {
    if (!record.hard || record.connective != ConKind::Always) continue;
    if (test_bit(start, record.fact)) {
      watch(record);
    } else if (traces_at(1)) {
      std::printf("\nThe start breaks the hard constraint ALWAYS %s, so no plan can keep it.\n",
                  dis_ft_name_string(record.fact).c_str());
    }
  }
  install_hook();
}

bool is_kept_by_search(const dis_ConConn& record) {
  return !invariants.kept.empty() && invariants.kept[&record - dis_gcon_conn.data()];
}

BarredConditions::BarredConditions(std::vector<std::span<const int>> conditions) {
  invariants.barred = std::move(conditions);
  install_hook();
}

BarredConditions::~BarredConditions() {
  invariants.barred.clear();
  install_hook();
}

}  // namespace korvex
