// Chooses the graph that a state is evaluated on. A focused network costs a few dozen evaluations
// to build, so it is made only once that many have gone to the same goals: the many tiny
// sub-searches never pay for one, and the long ones run on nothing else.
#pragma once

#include <optional>
#include <vector>

#include "numsearch/relaxation/relaxed_graph.h"
#include "support/domain_class.h"

namespace korvex {

class GraphChoice {
 public:
  static constexpr int kEvaluationsBeforeFocus = 32;

  explicit GraphChoice(int num_ops) : whole_(whole_network(num_ops)) {}

  RelaxedGraph& whole() { return whole_; }

  // To be called once for each evaluation.
  RelaxedGraph& for_current_goals();

 private:
  bool purpose_changed() const;
  void focus();

  RelaxedGraph whole_;
  std::optional<RelaxedGraph> focused_;
  int evaluations_ = 0;

  // What those evaluations were for.
  std::vector<int> goals_;
  std::vector<int> known_goals_;
  std::vector<NumericCondition> numeric_goals_;
  bool timed_ = false;
  DomainClass domain_class_ = DomainClass::General;  // decides on the windows
};

}  // namespace korvex
