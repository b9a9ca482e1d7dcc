// Fills the connectivity records by hand, so that the numeric search is tested without a front end.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

#include "numfront/connectivity.h"
#include "numsearch/heuristic.h"
#include "support/containers.h"

namespace korvex::testing {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Marks a fluent without a value. state_of turns it into a false entry in f_D and a 0 in f_V.
inline constexpr float kUnset = std::numeric_limits<float>::lowest();

// An effect with its operator's preconditions.
struct Effect {
  // Fact numbers in PC and A index dis_gft_conn in add_operator, so they must be below the count
  // given to start_task. The same goes for fluent numbers in f_PC, IN and AS.
  std::vector<int> PC = {};
  std::vector<int> A = {};
  std::vector<int> D = {};
  std::vector<NumericCondition> f_PC = {};
  std::vector<NumericUpdate> IN = {};
  std::vector<NumericUpdate> AS = {};
  float duration = 1;
  float cost = 0;
  bool rule = false;
  bool illegal = false;
};

inline NumericCondition at_least(int fl, float bound) { return {Comparator::GreaterEqual, fl, bound}; }
// The amount is a constant. An update that takes its amount from another fluent has to be written
// out, as in {0, 1, 0} for fluent 0 and source 1.
inline NumericUpdate by(int fl, float amount) { return {fl, kNoFluent, amount}; }

// Must come before anything is added, since it discards the earlier records. It counts every
// fluent as real, so a test with sums lowers dis_gnum_real_fl_conn afterwards. Goals and settings
// are not reset here.
inline void start_task(int num_facts, int num_fluents = 0) {
  dis_gop_conn.clear();
  dis_gef_conn.clear();
  dis_gft_conn.assign(num_facts, {});
  dis_gfl_conn.assign(num_fluents, {});
  dis_gnum_real_fl_conn = num_fluents;
  dis_records_changed();
}

// Keeps the highest bound asked of a fluent: after 4 and then 10 it holds 10, and a later 7
// changes nothing.
inline void require(const NumericCondition& bound) {
  dis_FlConn& fluent = dis_gfl_conn[bound.fl];
  if (fluent.req_comp != Comparator::None && fluent.req_c >= bound.c) return;
  fluent.req_comp = bound.comp;
  fluent.req_c = bound.c;
}

// Keeps the list in descending order of amount. Equal amounts stay in the order added, because the
// search stops at a strictly smaller one: 2 goes between 3 and 1, and a second 3 after the first.
inline void list_update(std::vector<FluentUpdate>& updates, int ef, const NumericUpdate& update) {
  const auto smaller = std::ranges::find_if(updates, [&](const FluentUpdate& other) { return other.c < update.c; });
  updates.insert(smaller, {ef, update.fl_, update.c});
}

inline int add_operator(const std::vector<Effect>& effects, std::string_view name = "ACT") {
  const int op = size_of(dis_gop_conn);
  dis_gop_conn.emplace_back().name = name;
  for (const Effect& given : effects) {
    const int ef = size_of(dis_gef_conn);
    dis_gop_conn[op].E.push_back(ef);
    // Growing the vector can move its elements, so the reference is taken from this effect's own
    // emplace_back and used before the next one.
    dis_EfConn& effect = dis_gef_conn.emplace_back();
    effect.op = op;
    std::tie(effect.PC, effect.A, effect.D) = std::tie(given.PC, given.A, given.D);
    std::tie(effect.f_PC, effect.IN, effect.AS) = std::tie(given.f_PC, given.IN, given.AS);
    std::tie(effect.duration, effect.cost) = std::tie(given.duration, given.cost);
    std::tie(effect.rule, effect.illegal) = std::tie(given.rule, given.illegal);
    for (const int fact : given.PC) dis_gft_conn[fact].PC.push_back(ef);
    for (const int fact : given.A) dis_gft_conn[fact].A.push_back(ef);
    for (const NumericCondition& bound : given.f_PC) require(bound);
    for (const NumericUpdate& increase : given.IN) list_update(dis_gfl_conn[increase.fl].IN, ef, increase);
    for (const NumericUpdate& assign : given.AS) list_update(dis_gfl_conn[assign.fl].AS, ef, assign);
  }
  dis_records_changed();
  return op;
}

// With one effect per operator, operator and effect numbers coincide as long as a task is built
// with this alone.
inline int add_action(const Effect& effect, std::string_view name = "ACT") { return add_operator({effect}, name); }

inline int add_move(int from, int to) { return add_action({.PC = {from}, .A = {to}, .D = {from}}); }

inline void set_numeric_goal(const NumericCondition& goal) {
  dis_gfnumeric_goal = {goal};
  require(goal);
  dis_records_changed();
}

// Fluents without a given value become unset, and surplus values are cut off. With three fluents,
// {9} gives f_V = 9, 0, 0, and f_D is true for the first alone.
inline dis_State state_of(const std::vector<int>& facts, std::vector<float> values = {}) {
  values.resize(dis_gfl_conn.size(), kUnset);
  dis_State state{facts, {}, {}};
  for (const float value : values) {
    state.f_D.push_back(value != kUnset);
    state.f_V.push_back(value != kUnset ? value : 0);
  }
  return state;
}

}  // namespace korvex::testing
