/*
 * Spreads reachability by counting the unmet conditions of each effect, which fires when its count
 * falls to 0. new_items_ is the work queue and, together with lowered_, the record from which
 * take_back undoes whatever was supposed after the constructor emptied both.
 */
#include "models/reactions/reachable_set.h"

#include "numfront/connectivity.h"
#include "numsearch/successor.h"
#include "support/containers.h"

namespace korvex::reactions {

ReachableSet::ReachableSet(const dis_State& state)
    : reached_(dis_gft_conn.size() + dis_gfl_conn.size()), waiting_(dis_gfl_conn.size()), sums_(dis_gfl_conn.size()) {
  for (int fluent = 0; fluent < size_of(dis_gfl_conn); ++fluent) {
    for (const LinearTerm& part : dis_gfl_conn[fluent].lnf) sums_[part.fl].push_back(fluent);
  }
  for (int effect = 0; effect < size_of(dis_gef_conn); ++effect) {
    missing_.push_back(size_of(dis_gef_conn[effect].PC));
    for (const NumericCondition& bound : dis_gef_conn[effect].f_PC) {
      if (numeric_conditions_hold(state, {&bound, 1})) continue;
      waiting_[bound.fl].push_back(effect);
      ++missing_.back();
    }
    // Firing here just marks and queues items; propagate has to wait until missing_ and waiting_
    // cover every effect.
    if (missing_.back() == 0) fire(effect);
  }
  for (const int fact : state.F) reach(fact);
  propagate();
  new_items_.clear();
  lowered_.clear();
}

void ReachableSet::suppose(int fact) {
  reach(fact);
  propagate();
}

void ReachableSet::take_back() {
  for (const int item : new_items_) reached_[item] = false;
  for (const int effect : lowered_) ++missing_[effect];
  new_items_.clear();
  lowered_.clear();
}

int ReachableSet::item_of_fluent(int fluent) const { return size_of(dis_gft_conn) + fluent; }

void ReachableSet::reach(int item) {
  if (!reached_[item]) new_items_.push_back(item);
  reached_[item] = true;
}

void ReachableSet::fire(int effect) {
  for (const int fact : dis_gef_conn[effect].A) reach(fact);
  for (const NumericUpdate& increase : dis_gef_conn[effect].IN) {
    // A constant that is not positive cannot raise the fluent; an amount that depends on another
    // fluent is assumed to.
    if (increase.c <= 0 && increase.fl_ == kNoFluent) continue;
    reach(item_of_fluent(increase.fl));
    for (const int sum : sums_[increase.fl]) reach(item_of_fluent(sum));
  }
}

void ReachableSet::propagate() {
  // Goes by index because fire appends to new_items_ during the loop.
  for (size_t next = 0; next < new_items_.size(); ++next) {
    const int item = new_items_[next];
    // With 10 facts, item 12 is fluent 2, while item 4 gives -6 and so is a fact.
    const int fluent = item - item_of_fluent(0);
    for (const int effect : fluent < 0 ? dis_gft_conn[item].PC : waiting_[fluent]) {
      lowered_.push_back(effect);
      if (--missing_[effect] == 0) fire(effect);
    }
  }
}

}  // namespace korvex::reactions
