#include "numsearch/search_tables.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "numfront/connectivity.h"
#include "numfront/final_task.h"
#include "numfront/fluents.h"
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

// A twin stands for its fluent with the sign turned. Records filled without the linear normal form
// have none.
bool is_twin(int fl) {
  return fl < size_of(lminus_fluent) && lminus_fluent[fl] != kNoFluent &&
         dis_grelevant_fluents[fl].function == kNoFunction;
}

// The terms of a sum over real fluents, with each artificial fluent spelt out.
std::span<const LinearTerm> real_terms(const LinearTerm& term) {
  return dis_gfl_conn[term.fl].artificial ? std::span(dis_gfl_conn[term.fl].lnf) : std::span(&term, 1);
}

// By fluent: those that one goal wants higher and another lower, and their twins.
std::vector<std::uint8_t> pulled_two_ways() {
  std::vector<std::uint8_t> raised(dis_gfl_conn.size()), lowered(dis_gfl_conn.size());
  for (const LinearComparison& goal : dis_gnumeric_goal.lnf) {
    for (const LinearTerm& term : goal.lh.positive) {
      for (const LinearTerm& part : real_terms(term)) {
        if (is_twin(part.fl)) {
          lowered[lminus_fluent[part.fl]] = true;
        } else {
          raised[part.fl] = true;
        }
      }
    }
  }
  std::vector<std::uint8_t> pulled(dis_gfl_conn.size());
  for (size_t fl = 0; fl < pulled.size(); ++fl) {
    if (!raised[fl] || !lowered[fl]) continue;
    pulled[fl] = true;
    pulled[lminus_fluent[fl]] = true;
  }
  return pulled;
}

// Whether some step may leave the fluent lower or higher than it found it. An assignment may do
// both, and so may an increase by the value of a fluent, which can be negative.
bool may_fall(const dis_FlConn& fluent) {
  return !fluent.AS.empty() ||
         std::ranges::any_of(fluent.IN, [](const FluentUpdate& in) { return in.c < 0 || in.fl_ != kNoFluent; });
}

bool may_rise(const dis_FlConn& fluent) {
  return !fluent.AS.empty() ||
         std::ranges::any_of(fluent.IN, [](const FluentUpdate& in) { return in.c > 0 || in.fl_ != kNoFluent; });
}

bool may_fall(std::span<const LinearTerm> sum) {
  return std::ranges::any_of(sum, [](const LinearTerm& part) {
    return part.c > 0 ? may_fall(dis_gfl_conn[part.fl]) : may_rise(dis_gfl_conn[part.fl]);
  });
}

bool saturates(std::span<const LinearTerm> sum, const std::vector<std::uint8_t>& pulled) {
  return std::ranges::none_of(sum, [&](const LinearTerm& part) { return pulled[part.fl]; });
}

bool changes(const dis_FlConn& fluent) { return !fluent.IN.empty() || !fluent.AS.empty(); }

// The changing fluents that updates carry, directly or through others, into one that a test reads:
// a state that has stored more of one is no repeat of the state before. A fluent that a test reads
// is among them too, since more of it may be no better: more cargo may burn more fuel. A twin
// stands for its fluent; `tested` is by fluent, and gains the feeders.
std::vector<int> feeders_of(std::vector<std::uint8_t>& tested) {
  std::vector<int> unread;
  for (int fl = 0; fl < size_of(tested); ++fl) {
    if (tested[fl]) unread.push_back(fl);
  }
  std::vector<std::uint8_t> feeds(tested.size());
  std::vector<int> feeders;
  auto feed = [&](int fl_) {
    const LinearTerm amount{.fl = fl_, .c = 1};
    for (const LinearTerm& part : real_terms(amount)) {
      const int fed = is_twin(part.fl) ? lminus_fluent[part.fl] : part.fl;
      if (feeds[fed] || !changes(dis_gfl_conn[fed])) continue;
      feeds[fed] = true;
      feeders.push_back(fed);
      if (tested[fed]) continue;
      tested[fed] = true;
      unread.push_back(fed);
    }
  };
  while (!unread.empty()) {
    const dis_FlConn& fluent = dis_gfl_conn[unread.back()];
    unread.pop_back();
    for (const FluentUpdate& in : fluent.IN) {
      if (in.fl_ != kNoFluent) feed(in.fl_);
    }
    for (const FluentUpdate& as : fluent.AS) {
      if (as.fl_ != kNoFluent) feed(as.fl_);
    }
  }
  return feeders;
}

// A feeder counts by its exact value, since whether more of it is better depends on the update:
// once as itself and once negated.
void add_feeders(SearchTables& made, std::vector<std::uint8_t>& tested) {
  for (const int fl : feeders_of(tested)) {
    for (const float sign : {1.0F, -1.0F}) {
      made.requirements.push_back({Comparator::None, fl, 0});
      const LinearTerm term{.fl = fl, .c = sign};
      made.required_sums.push_back(std::span(&term, 1));
      made.saturates.push_back(false);
      made.falls.push_back(true);
    }
  }
}

SearchTables make_tables() {
  SearchTables made;
  for (int fact = 0; fact < size_of(dis_gft_conn); ++fact) {
    made.fact_keys.push_back(scrambled(scrambled(fact) + dis_gft_conn[fact].rand));
  }
  for (const dis_EfConn& effect : dis_gef_conn) made.preconditions.push_back(effect.PC);
  made.rules = make_rule_tables();
  const std::vector<std::uint8_t> pulled = pulled_two_ways();
  std::vector<std::uint8_t> tested(dis_gfl_conn.size());
  for (int fl = 0; fl < size_of(dis_gfl_conn); ++fl) {
    const dis_FlConn& fluent = dis_gfl_conn[fl];
    if (fluent.artificial || fluent.req_comp != Comparator::None) {
      const std::vector<LinearTerm> sum = fluent.artificial ? fluent.lnf : std::vector{LinearTerm{.fl = fl, .c = 1}};
      made.requirements.push_back({fluent.req_comp, fl, fluent.req_c});
      made.required_sums.push_back(sum);
      made.saturates.push_back(!contains(fluents_in_full, fl) && saturates(sum, pulled));
      made.falls.push_back(may_fall(sum));
      for (const LinearTerm& part : sum) tested[is_twin(part.fl) ? lminus_fluent[part.fl] : part.fl] = true;
    }
  }
  made.bounded = size_of(made.requirements);
  add_feeders(made, tested);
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
