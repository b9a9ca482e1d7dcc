/*
 * Replays the plan, feeds the truth of the records' conditions to one monitor per record, and
 * turns the verdicts into marker facts and violation counts in the given state. Seeding and the
 * final check share this path and differ only in the verdicts they excuse. What was found broken
 * stays in two file-level vectors that the next check clears, so queries about it answer for the
 * latest check only. In a storage task the metric also reads a figure left by that check, so a
 * state must be checked before it is priced.
 */
#include "constraints/trajectory.h"

#include <algorithm>
#include <string>
#include <vector>

#include "constraints/compatibility.h"
#include "constraints/constraint_compiler.h"
#include "constraints/constraint_table.h"
#include "constraints/modal_monitor.h"
#include "constraints/trajectory_replay.h"
#include "numfront/metric.h"
#include "numsearch/successor.h"
#include "pddl/names.h"
#include "support/bit_rows.h"
#include "support/brel.h"
#include "support/containers.h"

namespace korvex {
namespace {

// What the last check found broken among the hard constraints, and the records among them.
std::vector<std::string> broken_hard;
std::vector<int> broken_records;  // ascending

// While markers are seeded the plan is still to come, so no ordering of two conditions has failed yet.
enum class Occasion { Seeding, Final };

bool judges_compatibility() { return Brel.domain_class == DomainClass::Storage && has_preferences_or_constraints(); }

ModalMonitor monitor_for(const dis_ConConn& record) { return {record.connective, record.time1, record.time2}; }

// One monitor for each record. Those about the final state have seen nothing yet.
std::vector<ModalMonitor> follow_trajectory() {
  std::vector<ModalMonitor> monitors;
  std::vector<int> open;
  for (const dis_ConConn& record : dis_gcon_conn) {
    // The size before the push is the index that the new monitor gets, so monitor i always belongs
    // to record i. With an at-end record first and an `always` second, `open` holds just 1.
    if (record.connective != ConKind::AtEnd) open.push_back(size_of(monitors));
    monitors.push_back(monitor_for(record));
  }
  if (open.empty()) return monitors;

  const bool feasible = replay_trajectory([&](const dis_State& state, double time) {
    const BitRow facts = facts_of(state);
    for (const int index : open) {
      const dis_ConConn& record = dis_gcon_conn[index];
      monitors[index].observe(some_applicable(record.first_achievers(), state, facts),
                              some_applicable(record.second_achievers(), state, facts), time);
    }
    // Settled monitors leave only after the loop over `open`, which erasing inside it would upset.
    // Later states then skip their condition tests.
    std::erase_if(open, [&](int index) { return monitors[index].settled(); });
  });
  // A step that does not apply matters only while a verdict is still open, since settled monitors
  // were decided on the states before it.
  if (!feasible && !open.empty()) fail_on_infeasible_step(kind_word(dis_gcon_conn[open.front()].connective));
  return monitors;
}

// The twin fluent holds the negated value, so both must be written together: a count of 2 leaves 2
// and -2.
void set_violations(dis_State& state, const dis_ConConn& record, float count) {
  if (record.vio_fluent == kNoFluent) return;
  state.f_V[record.vio_fluent] = count;
  if (const int twin = lminus_fluent[record.vio_fluent]; twin != kNoFluent) state.f_V[twin] = -count;
}

// Returns whether the constraint may be violated.
bool count_violations(dis_State& state, const dis_ConConn& record, double count) {
  // Adds to the present count, so records that share a fluent sum up: one broken record and a
  // family of 3 give 4. Hard records are counted too.
  if (record.vio_fluent != kNoFluent) {
    set_violations(state, record, state.f_V[record.vio_fluent] + static_cast<float>(count));
  }
  return !record.hard;
}

bool judge_records(dis_State& state, Occasion occasion) {
  std::vector<ModalMonitor> monitors = follow_trajectory();
  BitRow facts = facts_of(state);
  bool passed = true;
  for (std::size_t index = 0; index < monitors.size(); ++index) {
    const dis_ConConn& record = dis_gcon_conn[index];
    const ConKind kind = record.connective;
    // An at-end record was left out of the replay and gets its single observation here, on the
    // caller's state.
    if (kind == ConKind::AtEnd) monitors[index].observe(some_applicable(record.achievers, state, facts), false, 0);
    // At seeding, a sometime-after whose first condition holds at the start and whose second does
    // not is unsatisfied, yet it keeps its marker and adds no violation.
    const bool excused =
        occasion == Occasion::Seeding && (kind == ConKind::SometimeAfter || kind == ConKind::SometimeBefore);
    if (excused || monitors[index].satisfied()) {
      set_bit(facts, record.fact);
    } else {
      clear_bit(facts, record.fact);
      if (!count_violations(state, record, 1)) {
        broken_hard.push_back(std::string(kind_word(kind)) + " " + dis_ft_name_string(record.fact));
        broken_records.push_back(static_cast<int>(index));
        passed = false;
      }
    }
  }
  // Markers changed only in the bit row, so the fact list is rebuilt from it once, which also
  // drops stale markers.
  state.F.clear();
  for_each_bit(facts, [&](int fact) { state.F.push_back(fact); });
  return passed;
}

bool judge_unreachable(dis_State& state) {
  bool passed = true;
  for (const auto& [shape, count] : dis_gunreachable_constraints) {
    ModalMonitor monitor = monitor_for(shape);
    // One observation with both conditions false stands for the whole trajectory, because these
    // conditions hold in no state.
    monitor.observe(false, false, 0);
    if (monitor.satisfied() || count_violations(state, shape, count)) continue;
    // Only the text is noted: a family's shape has no index in `dis_gcon_conn`, so
    // `last_check_broke` cannot report it.
    broken_hard.push_back(std::string(kind_word(shape.connective)) +
                          " over objects for which its condition never holds");
    passed = false;
  }
  return passed;
}

bool check_constraints(dis_State& state, Occasion occasion) {
  broken_hard.clear();
  broken_records.clear();
  // All counts are zeroed before any is raised; zeroing one at a time while judging could wipe
  // what another record had added to the same fluent.
  for (const dis_ConConn& record : dis_gcon_conn) set_violations(state, record, 0);
  for (const UnreachableConstraints& family : dis_gunreachable_constraints) set_violations(state, family.shape, 0);
  bool passed = judge_records(state, occasion);
  // `&=` does not short-circuit, so these violations are counted even after a hard record has
  // failed.
  passed &= judge_unreachable(state);
  if (judges_compatibility() && !calculate_compatible_violation()) {
    broken_hard.emplace_back("ALWAYS that keeps incompatible crates off neighbouring areas");
    passed = false;
  }
  return passed;
}

}  // namespace

void seed_constraint_markers() {
  // The copy comes first because the replay starts from `S0`, and it keeps the new markers out of
  // `S0`. The verdict is ignored here.
  S0 = dis_ginitial_state;
  traj_plan.clear();
  check_constraints(dis_ginitial_state, Occasion::Seeding);
}

bool dis_check_constraints(dis_State& state) { return check_constraints(state, Occasion::Final); }

std::span<const std::string> broken_hard_constraints() { return broken_hard; }

// The index is the record's offset in the table, so `record` must refer to an element of
// `dis_gcon_conn` and not to a copy. The binary search works because `judge_records` appends
// indices in table order.
bool last_check_broke(const dis_ConConn& record) {
  return std::ranges::binary_search(broken_records, static_cast<int>(&record - dis_gcon_conn.data()));
}

double dis_metric_value(const dis_State& state) {
  return linear_metric_value(state, 0) + (judges_compatibility() ? compatible_violation : 0);
}

}  // namespace korvex
