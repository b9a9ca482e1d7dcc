/*
 * Builds one record for each ground marker that has achievers, then the operators' priorities and
 * the pairing of variants with the operators that break less. What the groundings of a preference
 * share is worked out once from the parsed preferences; the achievers come from the connectivity
 * graph. Setup has to make the records before it counts the unreachable groundings, which are the
 * difference from the number stated. It also fills broken_by_operator, which allow_breaking and
 * step_preferences_heaviest_first read, so both belong after it.
 */
#include "constraints/constraint_table.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "constraints/constraint_compiler.h"
#include "numfront/metric.h"
#include "numfront/priority.h"
#include "numsearch/heuristic.h"
#include "numsearch/settings.h"
#include "numsearch/successor.h"
#include "pddl/grounding/name_tables.h"
#include "pddl/stated/stated_task.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

// What the records of one preference or constraint have in common, and how many there are.
struct Family {
  // Points into gparsed.gloaded_preferences, which must not grow or shrink while the families are
  // in use.
  const PrefNode* stated = nullptr;
  dis_ConConn shape;
  int records = 0;
};

using Families = std::unordered_map<std::string_view, Family>;

std::vector<int> marker_facts() {
  std::vector<int> markers;
  for (int fact = 0; fact < size_of(dis_gft_conn); ++fact) {
    // A marker that no effect adds gets no record, so every record has at least one achiever.
    if (ft_predicate_name(fact).starts_with('_') && !dis_gft_conn[fact].A.empty()) markers.push_back(fact);
  }
  if (size_of(markers) > kMaxConstraints) {
    fail_on_stderr("Too many constraints! increase MAX_CONSTRAINTS (currently %d)\n", kMaxConstraints);
  }
  return markers;
}

// The keys are views of the names in dis_grelevant_fluents_name, so the map must not outlive a
// change to that table.
std::unordered_map<std::string_view, int> fluents_by_name() {
  std::unordered_map<std::string_view, int> fluents;
  for (int fluent = 0; fluent < size_of(dis_grelevant_fluents_name); ++fluent) {
    fluents.emplace(dis_grelevant_fluents_name[fluent], fluent);
  }
  return fluents;
}

Families stated_families() {
  const std::unordered_map<std::string_view, int> fluents = fluents_by_name();
  Families families;
  for (const PrefNode& stated : gparsed.gloaded_preferences) {
    const ConNode& body = stated.body;
    dis_ConConn shape;
    shape.connective = body.connective == ConKind::Atom ? ConKind::AtEnd : body.connective;
    shape.hard = stated.hard;
    shape.time1 = static_cast<float>(body.time1);
    shape.time2 = static_cast<float>(body.time2);
    // A soft preference whose violation function is not among the relevant fluents keeps weight 0
    // and kNoFluent.
    if (stated.hard) {
      shape.weight = kHardWeight;
    } else if (const auto fluent = fluents.find(violation_function(stated.pref_name)); fluent != fluents.end()) {
      shape.vio_fluent = fluent->second;
      shape.weight = metric_coefficient(shape.vio_fluent);
    }
    families.emplace(stated.name, Family{&stated, shape});
  }
  return families;
}

// The operator's name tells which condition an effect stands for; with a single condition every
// achiever is a first one. If e1 belongs to the first condition and e2, e3 to the second, the list
// becomes e1, e3, e2 with n_first 1.
void set_achievers(dis_ConConn& record, const PrefNode& stated) {
  const std::string first_prefix = stated.name + "_1_";
  std::vector<int> second;
  for (const int effect : dis_gft_conn[record.fact].A) {
    const bool is_first =
        !stated.body.has_two_conditions() || gop_conn[dis_gef_conn[effect].op].name.starts_with(first_prefix);
    (is_first ? record.achievers : second).push_back(effect);
  }
  // Must come before the insertion, while the list still holds the first condition's achievers
  // alone.
  record.n_first = record.n_all();
  record.achievers.insert(record.achievers.end(), second.rbegin(), second.rend());
}

// The relaxed plan must not take the marker from a condition whose holding once does not satisfy
// the constraint.
void switch_off_marker_adds(const dis_ConConn& record) {
  std::span<const int> silenced;
  switch (record.connective) {
    case ConKind::Always:
    case ConKind::AtMostOnce:
    case ConKind::SometimeBefore: silenced = record.first_achievers(); break;
    case ConKind::SometimeAfter: silenced = record.second_achievers(); break;
    default: break;
  }
  // Only the effects' own add lists are emptied. The record still names these effects, so their
  // preconditions can go on telling whether the condition holds.
  for (const int effect : silenced) dis_gef_conn[effect].A.clear();
}

void add_record(int marker, Families& families) {
  const std::string_view name = ft_predicate_name(marker);
  const auto found = families.find(name);
  if (found == families.end()) {
    fail_on_stderr("Unexpected error: cannot find %s in dis_gloaded_preference\n", std::string(name).c_str());
  }
  Family& family = found->second;
  if (family.shape.connective == ConKind::And || family.shape.connective == ConKind::Forall) {
    fail_on_stderr("Unexpected error: dis_gcon_conn[i].connective is AND or FORALL\n");
  }
  ++family.records;
  // The reference is good only until the next record is added, since the table may then move.
  dis_ConConn& record = dis_gcon_conn.emplace_back(family.shape);
  record.fact = marker;
  set_achievers(record, *family.stated);
  switch_off_marker_adds(record);

  // Only the first fact that the first achiever needs stands for the condition in the deadline.
  const std::vector<int>& needed = dis_gef_conn[record.achievers.front()].PC;
  if (record.connective == ConKind::Within && !needed.empty()) {
    within_deadlines.push_back({needed.front(), record.time1});
  }
}

// The stated task knows the types as the files declare them; grounding narrows them.
void count_unreachable(const Families& families) {
  for (const stated::Constraint& constraint : gstated.constraints) {
    const PrefNode& stated = gparsed.preference(constraint.number);
    // Two variables with ranges of 3 and 4 objects give 12 groundings; with 9 records, 3 are noted
    // as unreachable. A constraint without variables has one grounding. The product is a double
    // because it can exceed the range of an int.
    double groundings = 1;
    for (const int variable : constraint.variables) groundings *= size_of(gstated.range_of(variable));
    const Family& family = families.at(stated.name);
    if (groundings > family.records && !is_compatibility_constraint(stated)) {
      dis_gunreachable_constraints.push_back({family.shape, groundings - family.records});
    }
  }
}

std::string step_key(std::string_view name, std::span<const int> args) {
  std::string key(name);
  // The space keeps the arguments 1 12 apart from 11 2.
  for (const int arg : args) key += ' ' + std::to_string(arg);
  return key;
}

// The stated task knows the action of each variant by the variant's name.
const stated::Action* action_of_variant(const OpConn& op) {
  if (!op.name.starts_with('+')) return nullptr;
  const auto action = gstated.action_numbers.find(std::string(op.name));
  return action == gstated.action_numbers.end() ? nullptr : &gstated.actions[action->second];
}

int priority_of(const OpConn& op) {
  if (op.is_marker() || op.derived_rule) return kUncountedPriority;
  if (action_of_variant(op)) return kVariantPriority;
  // A name with '+' gets here only if the stated task has no action for it. An action as stated
  // gets 0.
  return op.name.starts_with('+') ? kNeverAppliedPriority : 0;
}

// By operator: the preferences that it breaks, by number and ascending; none for an action as stated.
std::vector<std::vector<int>> broken_by_operator;

std::vector<std::vector<int>> preferences_broken_by_operators() {
  std::vector<std::vector<int>> broken(gop_conn.size());
  for (int op = 0; op < size_of(gop_conn); ++op) {
    const auto found = gstated.broken_preferences.find(std::string(gop_conn[op].name));
    if (found != gstated.broken_preferences.end()) broken[op] = found->second;
  }
  return broken;
}

bool is_strict_subset(std::span<const int> part, std::span<const int> whole) {
  // std::ranges::includes needs both lists ascending. The size test rules out equal sets: {2}
  // passes against {2, 5}, but {2, 5} does not pass against itself. The empty set passes against
  // any other.
  return part.size() < whole.size() && std::ranges::includes(whole, part);
}

// A variant's keepers are the operators of its step that break fewer of the same preferences.
void pair_variants_with_keepers() {
  preference_keepers.clear();
  breaks_allowed_preferences.clear();
  broken_by_operator.clear();
  // Without variants all three tables stay empty, so allow_breaking finds no operators to mark and
  // no step preferences are listed.
  if (std::ranges::none_of(gop_conn, action_of_variant)) return;
  broken_by_operator = preferences_broken_by_operators();
  std::unordered_map<std::string, std::vector<int>> by_step;
  for (int op = 0; op < size_of(gop_conn); ++op) {
    const stated::Action* action = action_of_variant(gop_conn[op]);
    // A variant is filed under the name of its action, so it shares a list with the action as
    // stated and with the other variants for the same arguments.
    by_step[step_key(action ? std::string_view(action->name) : gop_conn[op].name, gop_conn[op].args)].push_back(op);
  }
  preference_keepers.resize(gop_conn.size());
  for (int op = 0; op < size_of(gop_conn); ++op) {
    const stated::Action* action = action_of_variant(gop_conn[op]);
    if (!action) continue;
    for (const int other : by_step.at(step_key(action->name, gop_conn[op].args))) {
      if (is_strict_subset(broken_by_operator[other], broken_by_operator[op])) preference_keepers[op].push_back(other);
    }
  }
  // Everything is allowed until allow_breaking narrows it.
  breaks_allowed_preferences.assign(gop_conn.size(), 1);
}

}  // namespace

void dis_setup_grounded_constraints() {
  Families families = stated_families();
  for (const int marker : marker_facts()) add_record(marker, families);
  count_unreachable(families);

  priority_threshold = 0;
  priority.clear();
  for (const OpConn& op : gop_conn) priority.push_back(priority_of(op));
  pair_variants_with_keepers();
}

void allow_breaking(std::span<const int> preferences) {
  for (int op = 0; op < size_of(breaks_allowed_preferences); ++op) {
    // With {2, 5} allowed, an operator that breaks {2} passes and one that breaks {2, 7} does not.
    // One that breaks nothing always passes.
    breaks_allowed_preferences[op] =
        std::ranges::all_of(broken_by_operator[op], [&](int preference) { return contains(preferences, preference); });
  }
  dis_records_changed();
}

std::vector<int> step_preferences_heaviest_first() {
  std::vector<int> preferences;
  for (const std::vector<int>& broken : broken_by_operator) {
    for (const int preference : broken) push_unique(preferences, preference);
  }
  // The stable sort below keeps this order among equal weights: weights 5, 9, 5 for preferences 1,
  // 2, 3 give 2, 1, 3.
  std::ranges::sort(preferences);
  const std::unordered_map<std::string_view, int> fluents = fluents_by_name();
  const auto weight = [&](int preference) {
    const auto fluent = fluents.find(violation_function(gparsed.preference(preference).pref_name));
    return fluent == fluents.end() ? 0.0F : metric_coefficient(fluent->second);
  };
  std::ranges::stable_sort(preferences, std::ranges::greater(), weight);
  return preferences;
}

// The bits must match the state, because facts are tested in the one and numeric conditions in the
// other. An empty list of effects gives false.
bool some_applicable(std::span<const int> effects, const dis_State& state, ConstBitSpan facts) {
  return std::ranges::any_of(effects, [&](int effect) {
    const dis_EfConn& tested = dis_gef_conn[effect];
    return std::ranges::all_of(tested.PC, [&](int fact) { return test_bit(facts, fact); }) &&
           (tested.f_PC.empty() || numeric_conditions_hold(state, tested.f_PC));
  });
}

// Scans the state's fact list for each precondition, so it needs no bit row.
bool is_applicable(const dis_State& state, int effect) {
  const dis_EfConn& tested = dis_gef_conn[effect];
  return std::ranges::all_of(tested.PC, [&](int fact) { return contains(state.F, fact); }) &&
         numeric_conditions_hold(state, tested.f_PC);
}

}  // namespace korvex
