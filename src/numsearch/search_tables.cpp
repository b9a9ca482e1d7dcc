#include "numsearch/search_tables.h"

#include <optional>
#include <utility>
#include <vector>

#include "numfront/connectivity.h"
#include "support/containers.h"

namespace korvex {
namespace {

std::optional<SearchTables> tables;
std::vector<int> fluents_in_full;

RuleTables make_rule_tables() {
  RuleTables rules;
  FlatLists<int>::Entries needers;
  for (const dis_EfConn& effect : dis_gef_conn) {
    if (!effect.rule || effect.A.empty() || (effect.PC.empty() && effect.f_PC.empty())) continue;
    const int rule = size_of(rules.num_conditions);
    rules.num_conditions.push_back(size_of(effect.PC));
    rules.bounds.push_back(effect.f_PC);
    rules.adds.push_back(effect.A);
    for (const int fact : effect.PC) needers.emplace_back(fact, rule);
    if (effect.PC.empty()) rules.without_fact_conditions.push_back(rule);
  }

  const int num_facts = size_of(dis_gft_conn);
  rules.needers = {num_facts, needers};
  rules.derived = make_bit_row(num_facts);
  for (int fact = 0; fact < num_facts; ++fact) {
    if (dis_gft_conn[fact].derived) set_bit(rules.derived, fact);
  }
  return rules;
}

SearchTables make_tables() {
  SearchTables made;
  for (int fact = 0; fact < size_of(dis_gft_conn); ++fact) {
    made.fact_keys.push_back(scrambled(scrambled(fact) + dis_gft_conn[fact].rand));
  }
  for (const dis_EfConn& effect : dis_gef_conn) made.preconditions.push_back(effect.PC);
  made.rules = make_rule_tables();
  for (int fl = 0; fl < size_of(dis_gfl_conn); ++fl) {
    const dis_FlConn& fluent = dis_gfl_conn[fl];
    if (fluent.artificial || fluent.req_comp != Comparator::None) {
      made.requirements.push_back({fluent.req_comp, fl, fluent.req_c});
      made.required_sums.push_back(fluent.artificial ? fluent.lnf : std::vector{LinearTerm{.fl = fl, .c = 1}});
      made.counted_in_full.push_back(contains(fluents_in_full, fl));
    }
  }
  return made;
}

}  // namespace

const SearchTables& search_tables() {
  if (!tables) tables = make_tables();
  return *tables;
}

void drop_search_tables() { tables.reset(); }

void count_fluents_in_full(std::vector<int> fluents) {
  if (fluents == fluents_in_full) return;
  fluents_in_full = std::move(fluents);
  drop_search_tables();
}

}  // namespace korvex
