#include "numsearch/relaxation/graph_choice.h"

#include <algorithm>

#include "numsearch/settings.h"
#include "support/brel.h"
#include "support/containers.h"

namespace korvex {
namespace {

// The graph stops waiting for a fluent at its requirement. A goal beyond that is reached only while
// new facts keep the graph alive, be they of no use, so it needs the whole network.
bool exceeds_requirement(const NumericCondition& goal) {
  const dis_FlConn& fluent = dis_gfl_conn[goal.fl];
  return fluent.req_comp == Comparator::None || goal.c > fluent.req_c;
}

}  // namespace

RelaxedGraph& GraphChoice::for_current_goals() {
  if (purpose_changed()) {
    goals_ = dis_gflogic_goal;
    known_goals_ = dis_known_iga_list;
    numeric_goals_ = dis_gfnumeric_goal;
    timed_ = in_temporal_mode();
    domain_class_ = Brel.domain_class;
    evaluations_ = 0;
    focused_.reset();
  }
  if (evaluations_ <= kEvaluationsBeforeFocus && evaluations_++ == kEvaluationsBeforeFocus) focus();
  return focused_ ? *focused_ : whole_;
}

bool GraphChoice::purpose_changed() const {
  return goals_ != dis_gflogic_goal || known_goals_ != dis_known_iga_list || numeric_goals_ != dis_gfnumeric_goal ||
         timed_ != in_temporal_mode() || domain_class_ != Brel.domain_class;
}

void GraphChoice::focus() {
  if (std::ranges::any_of(numeric_goals_, exceeds_requirement)) return;
  std::vector<int> facts = goals_;
  append(facts, known_goals_);
  focused_.emplace(focused_network(whole_.network(), facts, numeric_goals_, timed_));
  if (timed_) focused_->remember_windows();
}

}  // namespace korvex
