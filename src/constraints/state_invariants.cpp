#include "constraints/state_invariants.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <span>
#include <utility>
#include <vector>

#include "constraints/constraint_compiler.h"
#include "constraints/constraint_table.h"
#include "numsearch/hooks.h"
#include "numsearch/search_tables.h"
#include "numsearch/successor.h"
#include "pddl/names.h"
#include "support/bit_rows.h"
#include "support/brel.h"
#include "support/containers.h"

namespace korvex {
namespace {

// A record's condition holds while one of its achievers is applicable. A step can falsify it only
// by deleting a fact that an achiever needs, and make it true only by adding one, unless the
// achievers read fluents or derived facts. A step changes what an achiever reads of a fluent only by
// updating one of the real fluents that the bound sums.
struct Invariants {
  std::vector<const dis_ConConn*> records;
  std::vector<bool> kept;                        // by place in the constraint table
  std::vector<std::vector<int>> watchers;        // by fact: the records with an achiever that needs it
  std::vector<std::vector<int>> awaiters;        // by fact: the same, of the `at-most-once` records only
  std::vector<std::vector<int>> fluent_readers;  // by real fluent: the records with an achiever that bounds it
  std::vector<int> unwatched;                    // records that any step may falsify or make true
  std::vector<int> changed_by_any_step;          // of those, the ones whose achievers read derived facts
  std::vector<int> due;                          // the records to judge after one step
  std::vector<std::span<const int>> barred;      // the achievers of conditions that no state may meet
  int ordered = 0;                               // hard sometime-befores and -afters, numbered after `records`
  std::vector<std::vector<int>> order_watchers;  // by fact: those with an achiever that needs it
  BitRow facts;                                  // clear between calls
  BitRow source_facts;                           // clear between calls
};

Invariants invariants;

// A state's facts as bits in one of the rows above, set when first asked for and cleared at the end
// of the scope. A fact that leaves the state meanwhile must take its bit with it.
class FactBits {
 public:
  FactBits(BitRow& row, const dis_State& state) : row_(row), state_(state) {}
  ~FactBits() {
    if (!set_) return;
    for (const int fact : state_.F) clear_bit(row_, fact);
  }
  FactBits(const FactBits&) = delete;
  FactBits& operator=(const FactBits&) = delete;

  BitSpan bits() {
    if (!set_) {
      for (const int fact : state_.F) set_bit(row_, fact);
      set_ = true;
    }
    return row_;
  }
  const dis_State& state() const { return state_; }

 private:
  BitRow& row_;
  const dis_State& state_;
  bool set_ = false;
};

bool reads_derived_facts(const dis_ConConn& record) {
  return std::ranges::any_of(record.achievers, [](int effect) {
    return std::ranges::any_of(dis_gef_conn[effect].PC, [](int fact) { return dis_gft_conn[fact].derived; });
  });
}

bool reads_fluents(const dis_ConConn& record) {
  return std::ranges::any_of(record.achievers, [](int effect) { return !dis_gef_conn[effect].f_PC.empty(); });
}

// An artificial fluent has no value of its own: the real ones that it sums are what steps update.
void note_fluent_readers(const dis_ConConn& record, int number) {
  for (const int effect : record.achievers) {
    for (const NumericCondition& bound : dis_gef_conn[effect].f_PC) {
      const dis_FlConn& fluent = dis_gfl_conn[bound.fl];
      if (!fluent.artificial) push_unique(invariants.fluent_readers[bound.fl], number);
      for (const LinearTerm& part : fluent.lnf) push_unique(invariants.fluent_readers[part.fl], number);
    }
  }
}

void watch(const dis_ConConn& record) {
  const int number = size_of(invariants.records);
  invariants.records.push_back(&record);
  invariants.kept[&record - dis_gcon_conn.data()] = true;
  if (reads_derived_facts(record)) {
    invariants.unwatched.push_back(number);
    invariants.changed_by_any_step.push_back(number);
    return;
  }
  // The search judges such a record after every step; the schedulers order only its changers.
  if (reads_fluents(record)) {
    invariants.unwatched.push_back(number);
    note_fluent_readers(record, number);
  }
  for (const int effect : record.achievers) {
    for (const int fact : dis_gef_conn[effect].PC) {
      push_unique(invariants.watchers[fact], number);
      if (record.connective == ConKind::AtMostOnce) push_unique(invariants.awaiters[fact], number);
    }
  }
}

// An `at-most-once` record keeps its marker in the search state until its condition, having held,
// stops holding; no later state may meet the condition again.
bool breaks_at_most_once(const dis_ConConn& record, dis_State& state, BitSpan facts, FactBits& source) {
  const bool holds = some_applicable(record.achievers, state, facts);
  if (!test_bit(facts, record.fact)) return holds;
  if (!holds && some_applicable(record.achievers, source.state(), source.bits())) {
    clear_bit(facts, record.fact);
    std::erase(state.F, record.fact);
  }
  return false;
}

bool breaks_invariant(const dis_State& source, dis_State& state, int op) {
  std::vector<int>& due = invariants.due;
  due = invariants.unwatched;
  for (const int effect : dis_gop_conn[op].E) {
    for (const int fact : dis_gef_conn[effect].D) append(due, invariants.watchers[fact]);
    for (const int fact : dis_gef_conn[effect].A) append(due, invariants.awaiters[fact]);
  }
  if (due.empty() && invariants.barred.empty()) return false;

  FactBits facts(invariants.facts, state);
  FactBits source_facts(invariants.source_facts, source);
  const BitSpan now = facts.bits();
  const bool broken = std::ranges::any_of(due, [&](int number) {
    const dis_ConConn& record = *invariants.records[number];
    if (record.connective == ConKind::Always) return !some_applicable(record.achievers, state, now);
    return breaks_at_most_once(record, state, now, source_facts);
  });
  return broken || std::ranges::any_of(invariants.barred, [&](std::span<const int> achievers) {
           return some_applicable(achievers, state, now);
         });
}

// The search keeps an `always` only where its fluents stay high enough, so the duplicate test must
// not take a state that has less of one for as good as one that has more.
std::vector<int> fluents_kept_high() {
  std::vector<int> fluents;
  for (const dis_ConConn* record : invariants.records) {
    if (record->connective != ConKind::Always) continue;
    for (const int effect : record->achievers) {
      for (const NumericCondition& bound : dis_gef_conn[effect].f_PC) push_unique(fluents, bound.fl);
    }
  }
  return fluents;
}

// Whether a hard sometime-before or sometime-after holds depends on the order in which its
// conditions come to hold, which the search sets. The schedulers keep it for the steps that change a
// condition of facts.
void order_conditions_in_turn() {
  invariants.order_watchers.resize(dis_gft_conn.size());
  for (const dis_ConConn& record : dis_gcon_conn) {
    const bool in_turn = record.connective == ConKind::SometimeBefore || record.connective == ConKind::SometimeAfter;
    if (!record.hard || !in_turn || reads_fluents(record) || reads_derived_facts(record)) continue;
    const int number = size_of(invariants.records) + invariants.ordered++;
    for (const int effect : record.achievers) {
      for (const int fact : dis_gef_conn[effect].PC) push_unique(invariants.order_watchers[fact], number);
    }
  }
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
  invariants.awaiters.resize(dis_gft_conn.size());
  invariants.fluent_readers.resize(dis_gnum_real_fl_conn);
  invariants.facts = make_bit_row(size_of(dis_gft_conn));
  invariants.source_facts = make_bit_row(size_of(dis_gft_conn));
  const BitRow start = facts_of(dis_ginitial_state);
  for (const dis_ConConn& record : dis_gcon_conn) {
    const bool invariant = record.connective == ConKind::Always || record.connective == ConKind::AtMostOnce;
    if (!record.hard || !invariant) continue;
    if (test_bit(start, record.fact)) {
      watch(record);
    } else if (traces_at(1)) {
      std::printf("\nThe start breaks the hard constraint %s %s, so no plan can keep it.\n",
                  kind_word(record.connective), dis_ft_name_string(record.fact).c_str());
    }
  }
  count_fluents_in_full(fluents_kept_high());
  order_conditions_in_turn();
  install_hook();
}

bool is_kept_by_search(const dis_ConConn& record) {
  return !invariants.kept.empty() && invariants.kept[&record - dis_gcon_conn.data()];
}

int count_kept_invariants() { return size_of(invariants.records) + invariants.ordered; }

void append_invariants_changed_by(int op, std::vector<int>& records) {
  if (count_kept_invariants() == 0) return;
  const size_t first = records.size();
  append(records, invariants.changed_by_any_step);
  for (const int effect : dis_gop_conn[op].E) {
    const dis_EfConn& changes = dis_gef_conn[effect];
    for (const int fact : changes.A) append(records, invariants.watchers[fact]);
    for (const int fact : changes.D) append(records, invariants.watchers[fact]);
    for (const int fact : changes.A) append(records, invariants.order_watchers[fact]);
    for (const int fact : changes.D) append(records, invariants.order_watchers[fact]);
    for (const NumericUpdate& update : changes.IN) append(records, invariants.fluent_readers[update.fl]);
    for (const NumericUpdate& update : changes.AS) append(records, invariants.fluent_readers[update.fl]);
  }
  const auto changed = records.begin() + static_cast<std::ptrdiff_t>(first);
  std::sort(changed, records.end());
  records.erase(std::unique(changed, records.end()), records.end());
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
