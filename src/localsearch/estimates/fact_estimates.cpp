/*
 * Estimates for each fact how many actions it takes to reach it, at what cost and by what time,
 * and records the achiever that offers this. `estimate_from_start` makes one pass over the given
 * actions from the initial facts; `cri_heuristic_for_action` spreads from the facts that an
 * inserted action changes. In both, an action's offer is built from the estimates of its
 * conditions plus its own cost, and then competes for the facts that it adds. They share
 * `fact_lists`, which is filled on first use, so `gef_conn` must be complete by then.
 */
#include "localsearch/estimates/fact_estimates.h"

#include <algorithm>
#include <cstdio>

#include "localsearch/graph/timing.h"
#include "support/number_set.h"

namespace korvex {
namespace {

constexpr int kUnreachableCount = static_cast<int>(kUnreachableCost);

// Values of `Brel.cri_precond`; any other takes the maximum over the conditions.
constexpr int kSumPrediction = 4;
constexpr int kRelaxedPrediction = 6;

// What the predictions read of an action, without numeric entries and without tests.
struct FactLists {
  std::vector<int> conditions;  // those that others must provide
  std::vector<int> products;    // the adds that outlast it
};

// Runs parallel to `gef_conn` and is indexed by action. It is not rebuilt once it has entries.
std::vector<FactLists> fact_lists;

void make_fact_lists() {
  if (!fact_lists.empty()) return;
  for (const EfConn& action : gef_conn) {
    FactLists& lists = fact_lists.emplace_back();
    for_each_open_condition(action, [&](int entry, TimePoint) {
      if (!is_numeric_entry(entry)) lists.conditions.push_back(entry);
    });
    for_each_fact({action.adds_end}, [&](int fact) { lists.products.push_back(fact); });
    for_each_fact({action.special.adds_start}, [&](int fact) {
      if (!contains(action.dels_end, fact)) lists.products.push_back(fact);
    });
  }
}

// Keeps unreachable counts at the cap, so that one more action does not push them past it.
int saturated_sum(int first, int second) { return std::min(first + second, kUnreachableCount); }

// Counts the best achievers behind the action's conditions, each once, down to the `given` facts.
dg_inform cri_predict_cost_relaxed(int action, std::span<const dg_inform> estimates, ConstBitSpan given) {
  // These keep their memory between calls and are cleared at each start, so the function must not
  // be re-entered while it runs.
  static NumberSet listed, added, counted;
  static std::vector<int> open;
  for (NumberSet* set : {&listed, &added, &counted}) set->clear();
  open.clear();

  dg_inform total{.best_action = action};
  const auto list_conditions = [&](int user) {
    for (const int fact : fact_lists[user].conditions) {
      if (!test_bit(given, fact) && listed.insert(fact)) open.push_back(fact);
    }
  };
  const auto count = [&](int achiever) {
    if (!counted.insert(achiever)) return false;
    ++total.num_actions;
    total.cost += get_action_cost(achiever);
    for (const int fact : fact_lists[achiever].products) added.insert(fact);
    return true;
  };

  list_conditions(action);
  // One loop serves two orders. As a queue, `front` advances and `open` only grows; as a stack,
  // `front` stays 0 and `open` shrinks.
  for (std::size_t front = 0; front < open.size();) {
    const int fact = Brel.relaxed_examination ? open[front++] : open.back();
    if (!Brel.relaxed_examination) open.pop_back();
    const dg_inform& known = estimates[fact];
    // A fact that a counted achiever already adds needs no other. If the action needs p and q and
    // one achiever with given conditions adds both, p counts it and q is skipped, so the total is
    // 2, where summing would give 3.
    if (!added.contains(fact) && known.has_achiever() && count(known.best_action)) list_conditions(known.best_action);
  }
  // Counted last, so that the action's own products do not pass for achieved while its conditions
  // are being traced.
  count(action);
  return total;
}

dg_inform cri_predict_cost(int action, std::span<const dg_inform> estimates, ConstBitSpan initial) {
  if (Brel.verify_init || Brel.cri_precond >= kRelaxedPrediction) {
    return cri_predict_cost_relaxed(action, estimates, initial);
  }
  dg_inform total;
  for (const int fact : fact_lists[action].conditions) {
    const dg_inform& known = estimates[fact];
    if (!known.has_achiever()) continue;
    if (Brel.cri_precond == kSumPrediction) {
      total.num_actions = saturated_sum(total.num_actions, known.num_actions);
      total.cost += known.cost;
    } else if (known.num_actions > total.num_actions) {
      // The cost comes along with the largest count and is not maximized itself: conditions with 3
      // actions at cost 2 and 1 action at cost 9 give 4 actions at cost 2 plus the action's own.
      total = known;
    }
  }
  return {saturated_sum(total.num_actions, 1), action, total.cost + get_action_cost(action)};
}

// The earliest start of an action that lasts `duration`.
float cri_predict_duration(int action, float duration, std::span<const dg_inform> estimates) {
  float start = 0;
  for_each_open_condition(gef_conn[action], [&](int entry, TimePoint point) {
    if (is_numeric_entry(entry)) return;
    // An at-end condition may come true as late as the action's end: one reached at 10 lets an
    // action of duration 4 start at 6.
    start = std::max(start, estimates[entry].duration - (point == TimePoint::End ? duration : 0));
  });
  return start;
}

void report_conditions_without_achiever(int action, std::span<const dg_inform> estimates) {
  for (const int fact : fact_lists[action].conditions) {
    if (estimates[fact].best_action != kUnreachableAction) continue;
    std::printf("\nError act for fct %d ", fact);
    print_ft_name(fact);
  }
}

// The first offer is taken whatever its values, so even a last resort leaves the fact with an
// achiever.
void cri_insert_ftcost(dg_inform& known, const dg_inform& offer) {
  if (known.best_action == kUnreachableAction || offer.is_better_than(known)) known = offer;
}

// The offer is complete before any estimate is written, so the action's own adds cannot influence
// it. Facts added at the start get the start time, and the duration is added only after that, for
// those added at the end.
void cri_activate_distgraph_ef(int action, std::span<dg_inform> estimates, ConstBitSpan initial) {
  const EfConn& lists = gef_conn[action];
  const float duration = get_action_time(action);
  report_conditions_without_achiever(action, estimates);
  dg_inform offer = cri_predict_cost(action, estimates, initial);
  offer.duration = cri_predict_duration(action, duration, estimates);

  // A fact that is gone again at the action's end should come from any other achiever.
  const dg_inform last_resort = {kUnreachableCount, action, kUnreachableCost, offer.duration};
  for_each_fact({lists.special.adds_start}, [&](int fact) {
    cri_insert_ftcost(estimates[fact], contains(lists.dels_end, fact) ? last_resort : offer);
  });
  offer.duration += duration;
  for_each_fact({lists.adds_end}, [&](int fact) { cri_insert_ftcost(estimates[fact], offer); });
}

// Spreads estimates outwards from the facts that an inserted action makes true.
class Recomputation {
 public:
  Recomputation(const GraphLevel& level, const InsertionPoint& point)
      : level_(level), reached_(point.true_facts), estimates_(gft_conn.size()), times_(gft_conn.size()) {
    for (const auto& [fact, time] : point.times) times_[fact] = time;
  }

  std::vector<dg_inform> run() {
    const FactLists& inserted = fact_lists[level_.action.position];
    for_each_fact({inserted.conditions, inserted.products}, [&](int fact) { seed(fact); });
    // Taken before the spreading begins, because `evaluate` goes on adding to `reached_`.
    given_ = reached_;

    BitRow evaluated = make_bit_row(size_of(gef_conn));
    // Evaluations append to `changed_` during this loop, hence the index. Each fact enters it at
    // most once, which bounds the loop.
    for (std::size_t next = 0; next < changed_.size(); ++next) {
      const int fact = changed_[next];
      // Passes over a seeded fact that a later seeded one has excluded, unless some action has
      // since achieved it.
      if (!test_bit(reached_, fact) && estimates_[fact].cost == 0) continue;
      for (const int user : gft_conn[fact].pre_cond_of) {
        if (test_bit(evaluated, user)) continue;
        // An action is evaluated once, when the first of its changed conditions comes up, with
        // whatever is known of the others by then. The order of `changed_` therefore affects the
        // result.
        set_bit(evaluated, user);
        evaluate(user);
      }
    }
    for (int fact = 0; fact < size_of(estimates_); ++fact) {
      // Also wipes the unreachable counts that `seed` gave to excluded facts, where nothing
      // changed those facts afterwards.
      if (!test_bit(is_changed_, fact)) estimates_[fact] = {};
    }
    return std::move(estimates_);
  }

 private:
  void mark_changed(int fact) {
    if (!test_bit(is_changed_, fact)) changed_.push_back(fact);
    set_bit(is_changed_, fact);
  }

  // Makes a fact true that was not, and takes away the facts that cannot hold beside it. Facts
  // that are already true are not news and start no spreading.
  void seed(int fact) {
    if (test_bit(reached_, fact)) return;
    set_bit(reached_, fact);
    mark_changed(fact);
    for_each_common_bit(reached_, FT_FT_mutex[fact], [&](int excluded) {
      clear_bit(reached_, excluded);
      estimates_[excluded].num_actions = kUnreachableCount;
    });
  }

  // Unlike `cri_predict_cost`, takes the largest count and the largest cost separately, so they
  // may come from different conditions.
  dg_inform predict_by_maxima(int action) const {
    dg_inform most;
    for (const int fact : fact_lists[action].conditions) {
      most.num_actions = std::max(most.num_actions, estimates_[fact].num_actions);
      most.cost = std::max(most.cost, estimates_[fact].cost);
    }
    return {saturated_sum(most.num_actions, 1), action, most.cost + get_action_cost(action)};
  }

  void evaluate(int action) {
    // Summing has no counterpart here: `kSumPrediction` takes the maxima too.
    dg_inform offer = Brel.cri_precond == kRelaxedPrediction ? cri_predict_cost_relaxed(action, estimates_, given_)
                                                             : predict_by_maxima(action);
    const float duration = get_action_time(action, level_.level);
    float start = cri_predict_duration(action, duration, estimates_);
    for (const int fact : fact_lists[action].conditions) start = std::max(start, times_[fact]);
    // All products get the action's end as their time, including those added at its start.
    offer.duration = start + duration;

    for (const int fact : fact_lists[action].products) {
      set_bit(reached_, fact);
      // On its first change a fact takes the offer unconditionally, since its estimate so far is
      // only a default or an exclusion mark. After that, only a better offer replaces it.
      if (test_bit(is_changed_, fact) && !offer.is_better_than(estimates_[fact])) continue;
      estimates_[fact] = offer;
      mark_changed(fact);
    }
  }

  const GraphLevel& level_;
  BitRow reached_;
  BitRow given_;  // what holds once the action has run
  std::vector<dg_inform> estimates_;
  std::vector<float> times_;
  std::vector<int> changed_;
  BitRow is_changed_ = make_bit_row(size_of(gft_conn));
};

}  // namespace

std::vector<dg_inform> estimate_from_start(std::span<const int> initial_facts, std::span<const int> actions) {
  make_fact_lists();
  std::vector<dg_inform> estimates(gft_conn.size());
  BitRow initial = make_bit_row(size_of(gft_conn));
  for (const int fact : initial_facts) {
    estimates[fact].best_action = kInitialAction;
    set_bit(initial, fact);
  }
  // Each action sees only what the initial facts and earlier actions have provided, so achievers
  // should precede their users; a condition without an estimate is reported and the pass goes on.
  for (const int action : actions) cri_activate_distgraph_ef(action, estimates, initial);
  return estimates;
}

std::vector<dg_inform> cri_heuristic_for_action(const GraphLevel& level, const InsertionPoint& point) {
  make_fact_lists();
  return Recomputation(level, point).run();
}

}  // namespace korvex
