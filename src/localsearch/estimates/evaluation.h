// What the evaluations of a move share: the move, its costs, and the work record `Hvar`. This comment
// describes the whole of estimates/.
//
// A move is judged by the work that it leaves behind. An insertion must have its false conditions
// achieved and the facts that it destroys restored; a removal must have its needed effects achieved in
// some other way. `Brel.heuristic` says how that work is measured: by counting those facts
// (insertion_costs.h), by their dearest chain of achievers (max_costs.h), or by choosing achievers with
// the reachability estimates (relaxed_costs.h). move_costs.h puts the parts together.
#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "localsearch/estimates/fact_estimates.h"
#include "localsearch/graph/plan_changes.h"
#include "support/number_set.h"

namespace korvex {

// Values of `Brel.heuristic`. The others below `kSumEvaluation` only count.
inline constexpr int kMaxEvaluation = 1;
inline constexpr int kSumEvaluation = 4;
inline constexpr int kRelaxedPlanEvaluation = 6;  // and above; 5 takes maxima where 4 takes sums

inline bool builds_relaxed_plan() { return Brel.heuristic >= kRelaxedPlanEvaluation; }

struct MoveCost {
  float weight = 0;  // inconsistencies, or actions still to insert
  float act_cost = 0;
  float act_time = 0;
};

inline constexpr MoveCost kUnreachableMove = {kUnreachableCost, kUnreachableCost, kUnreachableCost};
inline constexpr float kLargestFloat = std::numeric_limits<float>::max();

// What decides between achievers of equal weight.
inline float weight_cost(const MoveCost& cost) {
  return Brel.curr_weight_time > Brel.curr_weight_cost ? cost.act_time : cost.act_cost;
}

inline bool is_cheaper(const MoveCost& cost, const MoveCost& other) {
  return cost.weight != other.weight ? cost.weight < other.weight : weight_cost(cost) < weight_cost(other);
}

struct NeighbElement {
  int action = kNoAction;
  int level = 0;
  MoveKind kind = MoveKind::Insert;
  MoveCost cost = {};

  bool is_removal() const { return kind == MoveKind::Remove; }
};

// The weights of the three parts of an evaluation. A part without weight is not computed.
struct PartWeights {
  float prec = 0;
  float mutex = 0;
  float effect = 0;
};

inline PartWeights part_weights(MoveKind kind) {
  if (kind == MoveKind::Remove) return {Brel.rem_weight_prec, Brel.rem_weight_mutex, Brel.rem_weight_effect};
  return {Brel.ins_weight_prec, Brel.ins_weight_mutex, Brel.ins_weight_effect};
}

struct EvaluationRecord {
  // For one search step.
  std::optional<int> repaired_fact;  // when the step repairs an unsupported fact
  MoveCost bound;                    // an evaluation that is worse than this in every respect may stop

  // For one move.
  bool stopped = false;
  int removed_action = kNoAction;
  NumberSet relaxed_facts;
  NumberSet relaxed_actions;
  int num_relaxed_actions = 0;
  float weight_facts_define_cost = 0;  // the threats that the relaxed plan poses
  float relaxed_cost = 0;
  float relaxed_time = 0;
  NumberSet timed_facts;
  std::vector<float> fact_time;  // by fact; valid for `timed_facts`

  // What the last removal that was evaluated would make true, and false.
  BitRow new_true_facts;
  BitRow new_false_facts;

  float time_of(int fact) const { return timed_facts.contains(fact) ? fact_time[fact] : 0; }
  float relaxed_weight() const { return weight_facts_define_cost + static_cast<float>(num_relaxed_actions); }
  bool is_relaxed(int entry) const { return builds_relaxed_plan() && relaxed_facts.contains(entry); }
};

inline EvaluationRecord Hvar;

inline void raise_to(float& value, double other) { value = std::max(value, static_cast<float>(other)); }

// The same, unless `other` says "unreachable".
inline void raise_to_reachable(float& value, float other) {
  if (other < kUnreachableCost) raise_to(value, other);
}

}  // namespace korvex
