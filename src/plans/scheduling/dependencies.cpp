/*
 * Decides from the facts and fluents of two effects whether their steps must keep their order. One
 * test is symmetric and compares adds, deletes and preconditions. The other depends on which
 * effect comes first: it looks at shared conditions and raised fluents, after a rule on action
 * names that applies to one domain class. The remaining functions pick an operator's effect and
 * its constant duration.
 */
#include "plans/scheduling/dependencies.h"

#include <algorithm>
#include <string_view>

#include "support/brel.h"
#include "support/containers.h"

namespace korvex {
namespace {

bool overlap(const std::vector<int>& facts, const std::vector<int>& others) {
  return std::ranges::find_first_of(facts, others) != facts.end();
}

// Looks in one direction only, so a caller has to ask both ways. Two effects that add the same
// fact, or delete the same one, do not clash here.
bool interferes(const dis_EfConn& effect, const dis_EfConn& other) {
  return overlap(effect.A, other.PC) || overlap(effect.D, other.PC) || overlap(effect.D, other.A);
}

bool tests_fluent(const dis_EfConn& effect, int fluent) {
  return std::ranges::find(effect.f_PC, fluent, &NumericCondition::fl) != effect.f_PC.end();
}

// An order-sequencing domain starts and ships orders, and makes a product in two numbered stages.
bool starts_order(std::string_view name) { return name.size() == 11; }
bool ships_order(std::string_view name) { return name.size() == 10; }
bool is_numbered_action(std::string_view name) { return name.size() == 13; }
bool has_number(std::string_view name, char digit) { return is_numbered_action(name) && name.back() == digit; }

// Puts stage 1 before stage 2, stage 2 before shipping, and shipping before a later start or
// stage. Name lengths alone tell the kinds apart, so the answer means something only in that
// domain class.
bool follows_in_order_sequencing(std::string_view later, std::string_view earlier) {
  return ((starts_order(later) || is_numbered_action(later)) && ships_order(earlier)) ||
         (has_number(later, '2') && has_number(earlier, '1')) || (ships_order(later) && has_number(earlier, '2'));
}

}  // namespace

const dis_EfConn& first_effect(int op) {
  static const dis_EfConn none;
  const std::vector<int>& effects = gop_conn[op].E;
  return effects.empty() ? none : dis_gef_conn[effects.front()];
}

float assigned_duration(const dis_EfConn& effect) {
  static const int duration_fl = find_duration_fluent();
  float duration = 0;
  for (const NumericUpdate& assignment : effect.AS) {
    if (assignment.fl == duration_fl) duration = assignment.c;
  }
  // If several assignments match, the last one counts; a constant of -2 gives 0.
  return std::max(duration, 0.0F);
}

bool dis_depend_efs(const dis_EfConn& one, const dis_EfConn& other) {
  return interferes(one, other) || interferes(other, one);
}

bool dis_num_depend_efs(const dis_EfConn& later, const dis_EfConn& earlier) {
  if (Brel.domain_class == DomainClass::OrderSequencing &&
      follows_in_order_sequencing(gop_conn[later.op].name, gop_conn[earlier.op].name)) {
    return true;
  }
  const auto also_tested = [&](const NumericCondition& condition) { return tests_fluent(later, condition.fl); };
  const auto raises_tested = [&](const NumericUpdate& update) {
    // Only a positive constant counts: an update by -1 imposes no order through this test.
    return update.c > 0 && tests_fluent(later, update.fl);
  };
  return overlap(later.PC, earlier.PC) || std::ranges::any_of(earlier.f_PC, also_tested) ||
         std::ranges::any_of(earlier.IN, raises_tested);
}

}  // namespace korvex
