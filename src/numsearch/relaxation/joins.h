// Finds preconditions that many triggers have in common, so that they are counted off once for all.
// Such a set is a join; a trigger waits for it as for a single fact.
#pragma once

#include "numsearch/flat_lists.h"

namespace korvex {

struct Factoring {
  FlatLists<int> joins;       // the facts of each
  FlatLists<int> conditions;  // by trigger: facts, and at most one join, numbered on from the facts
};

// Takes the fact preconditions by trigger.
Factoring factor_out_joins(const FlatLists<int>& preconditions, int num_facts);

}  // namespace korvex
