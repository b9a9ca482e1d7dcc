// The three lists of what is wrong with the plan (see action_graph.h). The graph fills them; the
// search draws from them by position, so their order steers it: an entry is appended, and the last
// one takes the place of one that goes.
#pragma once

#include <vector>

#include "localsearch/graph/action_graph.h"

namespace korvex {

struct Inconsistency {
  GraphLevel* level = nullptr;
  int position = 0;  // the fact, or the comparison as a positive number

  bool operator==(const Inconsistency&) const = default;
};

// Used facts that are false, and over-all or at-end conditions that their own action's start deletes.
inline std::vector<Inconsistency> unsup_fact;

// Threats: facts that were true and needed above the level when its action came to block them. A
// threat only points the search at damage that `unsup_fact` shows too, so it may be dropped freely.
inline std::vector<Inconsistency> treated_c_l;

// Exactly the numeric conditions and goals that fail.
inline std::vector<Inconsistency> unsup_num_fact;

// Sets and returns `Brel.num_incons`.
int count_inconsistencies();

// Each insertion does nothing for an entry that is listed, and each removal for one that is not.
void insert_unsup_fact(GraphLevel& level, int fact);
void insert_treated_fact(GraphLevel& level, int fact);
void remove_treated_noop(GraphLevel& level, int fact);

// Keeps the entry of a used fact that the level below does not support.
void remove_false_fact(GraphLevel& level, int fact);

// Lists the fact conditions of the level's action, or the goal level's goals, that do not hold.
void list_unsupported_facts(GraphLevel& level);

// Makes the level's entries in `unsup_num_fact` agree with its action and its values.
void retest_comparisons(GraphLevel& level);

// Re-tests all conditions and goals. The search may have dropped entries without a repair, so a plan
// is a solution only when the lists are empty after this.
void check_num_prec();

}  // namespace korvex
