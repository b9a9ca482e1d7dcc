// The ground task of the first road: effects and facts, each listing its neighbours by number.
// This road has no conditional effects, so every operator of `gop_conn` has exactly one effect,
// numbered like the operator. A search keeps its work fields to itself.
#pragma once

#include <vector>

#include "pddl/ground_task.h"
#include "support/bit_rows.h"

namespace korvex {

// In a list of conditions, adds or goals, the entry -v is composite variable v: a comparison that
// must hold, or a numeric effect.
constexpr bool is_numeric_entry(int entry) { return entry < 0; }

// The parts of a durative action that an instantaneous one does not have.
struct SpecialFacts {
  std::vector<int> pcs_overall;
  std::vector<int> pcs_end;
  std::vector<int> adds_start;
  std::vector<int> dels_start;
};

// Until the numeric set-up has run, and in the flattened view, `pcs_start`, `adds_end` and
// `dels_end` hold the facts of every time point and `special` is empty.
struct EfConn {
  int op = 0;
  std::vector<int> pcs_start;
  std::vector<int> adds_end;
  std::vector<int> dels_end;
  SpecialFacts special;
  bool has_special = false;  // the domain gives it such parts, even if grounding left none

  float cost = 0;
  float duration = 0;
  int duration_var = -1;  // the composite variable of its duration, if it has one
  BitRow duration_vars;   // the changing fluents that the duration reads; empty when there are none

  bool is_numeric = false;  // it has a numeric condition or effect
  int level = 0;            // where the mutex fixpoint first applies it; -1 for never

  bool has_duration_var() const { return !duration_vars.empty(); }
};

// The lists name effects in ascending order, whatever the time point at which they touch the fact.
struct FtConn {
  std::vector<int> pre_cond_of;
  std::vector<int> add_by;
  std::vector<int> del_by;
  int rand = 0;          // a state's key is the sum over its facts
  int level = 0;         // where the mutex fixpoint first reaches it; -1 for never
  bool is_goal = false;  // of the whole task
};

inline std::vector<EfConn> gef_conn;
inline std::vector<FtConn> gft_conn;

// Builds the two tables and `gop_conn` from the final actions and the goal state.
void build_connectivity_graph();

// Marks the operators that were compiled from the rules of derived predicates.
void set_DPop_flag();

// An action's cost and its present duration, as `Brel.cost_time_mode` counts them; 0 for a
// negative number.
float get_action_cost(int action);
float get_action_time(int action);

}  // namespace korvex
