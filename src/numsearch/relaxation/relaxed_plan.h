// Extracts a relaxed plan from a finished graph: from the top layer down, each goal gets an
// achiever of the layer below, whose preconditions become goals in turn. The heuristic counts the
// plan's operators and takes its first step for the helpful ones.
#pragma once

#include <cstdint>
#include <vector>

#include "numsearch/relaxation/numeric_subgoals.h"
#include "numsearch/relaxation/relaxed_graph.h"

namespace korvex {

class RelaxedPlan {
 public:
  RelaxedPlan();

  // The number of counted operators, once for each step that uses them. Sets `relax_lused_O` and
  // `dis_gcost`.
  int dis_extract_1P(const RelaxedGraph& graph);

  // Fills `dis_gH` from the last extraction.
  void dis_collect_H_info();

  // Fills `dis_gA` from the triggers of the whole network's first layer.
  void collect_applicable(const Network& network, std::span<const int> triggers);

 private:
  // Marks are never cleared. Each extraction, step or list draws a new stamp, and a mark is set
  // when it equals that.
  using Stamp = std::uint64_t;

  struct FactMarks {
    Stamp goal = 0;      // of the extraction in which it is a goal
    Stamp achieved = 0;  // of the step that adds it
  };

  void dis_initialize_goals();
  void dis_achieve_goals();
  void achieve_bound(int fl);
  int easiest_adder(int fact) const;
  bool is_selected(int ef) const { return effect_steps_[ef] == step_; }
  void select(int ef);
  void count_operator(int op);
  void dis_introduce_benefits_and_enforcements(int ef);
  void dis_introduce_pc_goals(int ef);
  void post_goal(int fact);
  void list_operator_of(int ef, std::vector<int>& ops);

  const RelaxedGraph* graph_ = nullptr;
  const FlatLists<int>* preconditions_ = nullptr;
  int layer_ = 0;  // whose goals are being achieved
  int length_ = 0;

  Stamp extraction_ = 0;
  Stamp step_ = 0;  // the latest stamp drawn
  std::vector<FactMarks> fact_marks_;
  std::vector<Stamp> effect_steps_;
  std::vector<Stamp> operator_steps_;

  std::vector<std::vector<int>> goals_at_;  // by layer
  NumericSubgoals subgoals_;
};

}  // namespace korvex
