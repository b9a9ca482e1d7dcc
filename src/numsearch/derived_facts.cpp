#include "numsearch/derived_facts.h"

#include "numfront/connectivity.h"
#include "numfront/derived_twins.h"
#include "numsearch/search_tables.h"
#include "numsearch/successor.h"
#include "support/bit_rows.h"
#include "support/containers.h"

namespace korvex {
namespace {

// Kept between calls for their storage.
BitRow closure;
std::vector<int> missing;  // by rule: its fact preconditions not yet in the closure
std::vector<int> arrived;  // the facts of the closure
std::vector<int> ready;    // the rules that miss no fact and have not been tried

void include(int fact) {
  if (test_bit(closure, fact)) return;
  set_bit(closure, fact);
  arrived.push_back(fact);
}

// Until nothing new follows. `taken` counts the arrivals that the rules have seen.
void fire_rules(const RuleTables& rules, const dis_State& state, std::size_t& taken) {
  const bool numeric = rules.bounds.has_items();
  do {
    for (; taken < arrived.size(); ++taken) {
      for (const int rule : rules.needers[arrived[taken]]) {
        if (--missing[rule] == 0) ready.push_back(rule);
      }
    }
    for (const int rule : ready) {
      if (numeric && !numeric_conditions_hold(state, rules.bounds[rule])) continue;
      for (const int fact : rules.adds[rule]) include(fact);
    }
    ready.clear();
  } while (taken < arrived.size());
}

}  // namespace

void always_true_DPop() {
  dis_gtrue_ft.clear();
  for (const dis_EfConn& effect : dis_gef_conn) {
    if (effect.rule && effect.PC.empty() && effect.f_PC.empty()) append(dis_gtrue_ft, effect.A);
  }
}

void dis_set_DPft_flag() {
  for (dis_FtConn& fact : dis_gft_conn) fact.derived = !fact.A.empty() && dis_gef_conn[fact.A.front()].rule;
  for (const std::vector<DerivedTwin>& stratum : derived_twins) {
    for (const DerivedTwin& pair : stratum) dis_gft_conn[pair.twin].derived = true;
  }
  drop_search_tables();
}

void DP_fixpoint_state(dis_State& state) {
  const RuleTables& rules = search_tables().rules;
  closure.assign(rules.derived.size(), 0);
  missing = rules.num_conditions;
  ready = rules.without_fact_conditions;
  arrived.clear();
  for (const int fact : state.F) {
    if (!test_bit(rules.derived, fact)) include(fact);
  }
  for (const int fact : dis_gtrue_ft) include(fact);

  std::size_t taken = 0;
  fire_rules(rules, state, taken);
  for (const std::vector<DerivedTwin>& stratum : derived_twins) {
    for (const auto [twin, fact] : stratum) {
      if (!test_bit(closure, fact)) include(twin);
    }
    fire_rules(rules, state, taken);
  }

  state.F.clear();
  for_each_bit(closure, [&](int fact) { state.F.push_back(fact); });
}

}  // namespace korvex
