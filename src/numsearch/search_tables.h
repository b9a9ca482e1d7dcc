// Compact copies of what the closure, the heuristic and the duplicate tests read from the
// connectivity records for every state. They are made on first use and dropped when the records
// change; see `dis_prepare_search`.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "numfront/connectivity.h"
#include "numfront/state.h"
#include "numsearch/flat_lists.h"
#include "numsearch/key_table.h"
#include "support/bit_rows.h"

namespace korvex {

// The rules of the derived predicates that have a precondition, numbered among themselves.
struct RuleTables {
  std::vector<int> num_conditions;     // the fact preconditions of each
  FlatLists<NumericCondition> bounds;  // its numeric ones
  FlatLists<int> adds;                 // what it derives
  FlatLists<int> needers;              // by fact: the rules that need it
  std::vector<int> without_fact_conditions;
  BitRow derived;  // by fact
};

struct SearchTables {
  std::vector<Key> fact_keys;
  FlatLists<int> preconditions;  // by effect
  RuleTables rules;
  // Of the fluents that have one or are artificial; then, with no bound, each fluent that an update
  // carries into one that a test reads, once as itself and once negated.
  std::vector<NumericCondition> requirements;
  FlatLists<LinearTerm> required_sums;  // by requirement: its fluent, as a sum of real ones
  int bounded = 0;                      // the requirements before the feeders
  // By requirement: whether any value that meets it is as good as any other, as long as no surplus
  // is kept for a later fall. Not so for a sum over a fluent that the goals pull two ways: what one
  // goal has beyond its need, another's moves take. Nor for one that `count_fluents_in_full` names.
  std::vector<std::uint8_t> saturates;
  // By requirement: whether a step may lower the sum, so that a surplus pays for later falls, as
  // after refuelling. Always so for a feeder.
  std::vector<std::uint8_t> falls;

  // Whether counting surpluses tells apart some states that enough for every test would not.
  bool counts_surpluses_apart() const {
    for (size_t place = 0; place < saturates.size(); ++place) {
      if (saturates[place] && falls[place]) return true;
    }
    return bounded < static_cast<int>(requirements.size());
  }

  // The key of a set of facts, whatever their order.
  Key key_of(std::span<const int> facts) const {
    Key key = 0;
    for (const int fact : facts) key += fact_keys[fact];
    return key;
  }
};

const SearchTables& search_tables();
void drop_search_tables();

// Fluents of which every amount counts to the duplicate test: a bound that holds in every state,
// as a hard `always` puts, is nearer to breaking with less, however much each test needs. A state
// with less of one then covers no state with more.
void count_fluents_in_full(std::vector<int> fluents);

}  // namespace korvex
