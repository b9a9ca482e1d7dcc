// The state groups as the goal assignment sees them: which ones a preference or constraint
// mentions, and which of their facts can be reached.
#pragma once

#include <vector>

#include "constraints/constraint_table.h"
#include "numsearch/analysis/transition_graphs.h"

namespace korvex {

inline constexpr int kNoGroup = -1;

bool is_negated_fact(int fact);

// The fact itself or, for a negated fact, the one that it negates; -1 when that is not relevant.
int positive_fact(int fact);

// The first state group that holds `positive_fact(fact)`, or `kNoGroup`.
int group_id(int fact);

// A group with just enough edges to string its nodes together.
bool is_chain(const TransitiveGraph& group);

// Whether the choice of target facts can decide a constraint of this kind.
bool depends_on_targets(const dis_ConConn& constraint);

// The groups of the facts in the constraint's conditions, each once.
std::vector<int> groups_of(const dis_ConConn& constraint);

// By group: some constraint that depends on targets, is still to be met and is not kept by the
// search itself, mentions it.
std::vector<bool> groups_requiring_enumeration();

// By group and node: the node can be reached. Filled for the groups that a constraint mentions.
inline std::vector<std::vector<bool>> reachable_nodes;

// Fills `reachable_nodes` from `dis_ginitial_state`. Overwrites the current logic goals.
void mark_unreachable_elements(int hill_climbing_budget);

}  // namespace korvex
