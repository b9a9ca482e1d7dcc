// The duration that an effect's record carries. Where a duration depends on the state, a replay
// reads it from the duration fluent instead.
#include <algorithm>
#include <span>
#include <unordered_map>

#include "numfront/connectivity.h"
#include "numfront/ground_operators.h"
#include "numfront/integer_coding.h"
#include "pddl/grounding/initial_state.h"
#include "support/brel.h"

namespace korvex {
namespace {

constexpr float kMarkerDuration = 0.001F;
constexpr float kUnitDuration = 1;
constexpr float kUnknownDuration = 1000000;

// In a pipeline domain, PUSH-UNITARYPIPE and POP-UNITARYPIPE do the work of two actions.
bool moves_through_unitary_pipe(const dis_OpConn& op) { return op.name.find("IT") != std::string_view::npos; }

// The value of a compound duration that grounding folded to a number, and otherwise 0.
float folded_duration(std::span<const dis_EfConn> effects, int duration_fluent) {
  for (const dis_EfConn& effect : effects) {
    const auto assignment = std::ranges::find(effect.AS, duration_fluent, &NumericUpdate::fl);
    if (assignment != effect.AS.end() && assignment->fl_ == kNoFluent) return assignment->c;
  }
  return 0;
}

float duration_from_fluent(const dis_OpConn& op, int entry) {
  const std::optional<float> value = initial_value(instantiated(*table[entry].fluent, op.args));
  if (!value) return kUnknownDuration;
  // The carrier model works such a duration out itself, from the entry.
  if (table[entry].flag) return -static_cast<float>(entry);
  // There the fluent is a pipe's speed.
  if (Brel.domain_class == DomainClass::ConstrainedPipelines)
    return (moves_through_unitary_pipe(op) ? 2.0F : 1.0F) / *value;
  return *value;
}

}  // namespace

void set_effect_durations() {
  const int duration_fluent = find_duration_fluent();
  std::unordered_map<std::string_view, int> entry_by_name;
  for (int entry = 0; entry < size_of(table); ++entry) entry_by_name.try_emplace(table[entry].name, entry);

  const auto duration_of = [&](const dis_OpConn& op, std::span<const dis_EfConn> effects) -> float {
    if (op.is_goal_action()) return 0;
    if (!Brel.durative_actions) return op.is_marker() ? kMarkerDuration : kUnitDuration;
    if (op.is_timed_literal()) return 0;
    const auto found = entry_by_name.find(op.name);
    if (found == entry_by_name.end()) return kUnknownDuration;
    const dis_DurationEntry& entry = table[found->second];
    if (entry.value) return *entry.value;
    return entry.fluent ? duration_from_fluent(op, found->second) : folded_duration(effects, duration_fluent);
  };

  for (int op = 0; op < size_of(dis_gop_conn); ++op) {
    const dis_OpConn& conn = dis_gop_conn[op];
    const auto effects = std::ranges::equal_range(dis_gef_conn, op, {}, &dis_EfConn::op);
    const float duration = duration_of(conn, effects);
    const bool is_generated =
        conn.is_marker() || (Brel.durative_actions && (conn.is_goal_action() || conn.is_timed_literal()));
    for (dis_EfConn& effect : effects) {
      effect.duration = duration;
      if (is_generated) effect.removed = false;
    }
  }
}

}  // namespace korvex
