/*
 * Prices each move of a neighbourhood, either by plain counts or by the costs of the single facts
 * it touches. A detailed evaluation costs the conditions, then the threats, then the effects, and
 * merges the three parts into one weight, cost and time. The parts share the relaxed plan in
 * `Hvar`, so what an earlier part has achieved is free for a later one, and the order matters.
 * After each move the bound in `Hvar` is updated for the moves that follow.
 */
#include "localsearch/estimates/move_costs.h"

#include <cstdio>
#include <ranges>

#include "localsearch/estimates/insertion_costs.h"
#include "localsearch/estimates/max_costs.h"
#include "localsearch/estimates/relaxed_costs.h"
#include "localsearch/graph/ordering.h"
#include "localsearch/graph/queries.h"
#include "localsearch/graph/timing.h"
#include "localsearch/graph/weights.h"
#include "localsearch/names.h"
#include "localsearch/numeric/values.h"

namespace korvex {
namespace {

// Once a solution exists, an insertion into a plan within this factor of the best one is charged twice.
constexpr float kQualityMargin = 1.5F;
// Takes the place of the margin above under `kMaxEvaluation`: with a best cost of 100, insertions
// are charged extra while the plan costs less than 140, where the other evaluations go up to 150.
constexpr float kMaxEvaluationQualityMargin = 1.4F;
// Added along with the second duration, so that even an action of duration 0 is charged some time.
constexpr float kInsertionDelay = 10;

// These evaluations take fact costs from `compute_max_fact_cost` and leave out the steps that
// charge the action to the relaxed plan.
bool uses_max_costs() { return Brel.heuristic == kMaxEvaluation; }

// The earliest start that the interfering actions up to its level leave to an inserted action.
float start_bound(const NeighbElement& move, float duration) {
  // Without the kinds of ordering, an interfering action is taken to end before the new one
  // starts, which is the strictest reading.
  const bool by_kind = Brel.temporal_setting == TemporalSetting::InEstimatesToo && !uses_max_costs();
  float start = 0;
  // The move's own level is included, as its present action may interfere too. If none does, the
  // start stays at 0.
  for (int level = move.level; level >= 0; --level) {
    if (!check_mutex_action(move.action, level)) continue;
    const GraphActionNode& earlier = vectlevel[level]->action;
    const Ordering kind = by_kind ? constraint_type(earlier.position, move.action) : Ordering::StartAfterEnd;
    raise_to(start, earliest_start_after(earlier, kind, duration));
  }
  return start;
}

// The adaptive weight of the first action from `level` up that uses the fact, or that of the goals.
float weight_of_user(int fact, int level) {
  // Starts at `level` itself. From the goal level on there is no action to ask, so the goal weight
  // applies.
  for (; level < Brel.curr_plan_length; ++level) {
    const GraphLevel& user = *vectlevel[level];
    if (user.is_used(fact)) return action_weights(user, user.action.position).prec_weight;
  }
  return Brel.goal_weight;
}

// The costs of the facts of one part, summed or at their maxima.
struct PartCost {
  float weight = 0;
  float act_cost = 0;
  float act_time = 0;
  float factored_weight = 0;  // with the adaptive weights

  // Outside the sum, an unreachable fact is passed over so that it does not hide the others:
  // weights 3, 1e7 and 5 leave 5. The factored weight belongs to the heaviest fact, even if a
  // lighter one has a larger product.
  void add(const MoveCost& fact, float factor) {
    if (Brel.heuristic == kSumEvaluation) {
      weight += fact.weight;
      factored_weight += fact.weight * factor;
      act_cost += fact.act_cost;
      act_time += fact.act_time;
      return;
    }
    if (fact.weight > weight && fact.weight < kUnreachableCost) {
      weight = fact.weight;
      factored_weight = fact.weight * factor;
    }
    raise_to_reachable(act_cost, fact.act_cost);
    raise_to_reachable(act_time, fact.act_time);
  }

  // With a relaxed plan, a part weighs what it has added to the plan.
  void take_growth(float weight_before, float factor) {
    // Overwrites what `add` gathered in the factored weight, so anything to be added by hand must
    // come afterwards. Without a relaxed plan nothing changes.
    if (builds_relaxed_plan()) factored_weight = (Hvar.relaxed_weight() - weight_before) * factor;
  }

  float counted_weight() const { return Brel.lagrange ? factored_weight : weight; }
};

// The evaluation of one move by the costs of single facts: `dg_action_cost` and `max_action_cost`.
class MoveEvaluation {
 public:
  explicit MoveEvaluation(const NeighbElement& move)
      : move_(move),
        lists_(gef_conn[move.action]),
        level_(*vectlevel[move.level]),
        weights_(part_weights(move.kind)),
        factors_(action_weights(level_, move.action)),
        own_cost_(get_action_cost(move.action)),
        duration_(get_action_time(move.action, move.level)) {}

  // The steps depend on their order: `begin` clears the relaxed plan, the parts let it grow, and
  // the action itself comes after the effects because their `take_growth` would overwrite its
  // share. The push for quality changes only cost and time, so it comes last.
  MoveCost run() {
    if (traces_at(4)) std::printf("\nDG_ACTION Act: %s, level %d\n  ", name().c_str(), move_.level);
    MoveCost cost = begin();
    if (weights_.prec != 0) cost_conditions();
    if (weights_.mutex != 0) cost_threats();
    if (weights_.effect != 0) cost_effects();
    if (!uses_max_costs() && (!move_.is_removal() || Brel.num_solutions == 0)) cost_action_itself();
    cost = builds_relaxed_plan() ? relaxed_plan_result(cost) : combined_result(cost);
    if (builds_relaxed_plan() || uses_max_costs()) cost.weight += tabu_penalty(move_.action);
    if (!move_.is_removal() && Brel.num_solutions != 0) push_for_quality(cost);
    if (traces_at(4)) std::printf("\n\n<<<< Evalutate action END  Act: %s", name().c_str());
    return cost;
  }

 private:
  std::string name() const { return print_op_name_string(move_.action); }

  // A removal is credited with its own cost, an insertion is charged for it. Under the maximum
  // costs this happens here; otherwise an insertion pays in `cost_action_itself`.
  MoveCost begin() {
    reset_relaxed_plan();
    Hvar.removed_action = move_.is_removal() ? move_.action : kNoAction;
    if (!move_.is_removal()) {
      if (Brel.temporal) start_ = start_bound(move_, duration_);
      return {.act_cost = uses_max_costs() ? own_cost_ : 0, .act_time = duration_};
    }
    if (uses_max_costs()) return {.act_cost = -own_cost_, .act_time = -duration_};
    // The credit is given in advance: with an own cost of 4 the relaxed plan starts at -4, and
    // achievers costing 6 bring it to 2.
    if (Brel.maximize || Brel.removal_counts_cost) Hvar.relaxed_cost = -own_cost_;
    return {.act_cost = Hvar.relaxed_cost};
  }

  // Numeric entries take the relaxed route even under the maximum costs, as those are kept for
  // facts only.
  MoveCost fact_cost(const char* part, int entry, int level, int bound) const {
    if (traces_at(4)) std::printf("\n\n %d +++++ DG_MAX_COST %s  Act %s", entry, part, name().c_str());
    if (uses_max_costs() && !is_numeric_entry(entry)) return compute_max_fact_cost(entry, level, bound);
    return compute_dg_facts_cost(entry, level, bound);
  }

  void cost_condition(int entry, TimePoint point) {
    constexpr const char* kParts[] = {"Prec_start", "Prec_overall", "Prec_end"};
    if (is_numeric_entry(entry)) {
      if (is_num_prec_satisfied_in_common_level(entry)) return;
    } else if (level_.is_true(entry)) {
      // A true condition costs nothing, but the action cannot start before it holds.
      if (Brel.temporal) raise_to(start_, fact_time(entry, move_.level));
      return;
    } else if (gft_conn[entry].level > move_.level || Hvar.is_relaxed(entry)) {
      // Nothing is charged for a fact that the planning graph has only above this level, or for
      // one that the relaxed plan already provides.
      return;
    }
    const MoveCost cost = fact_cost(kParts[static_cast<int>(point)], entry, move_.level, move_.level);
    conditions_.add(cost, factors_.prec_weight);
    ++num_unsatisfied_;
    // The action has to wait for the achievers that the relaxed plan has just taken in.
    if (builds_relaxed_plan()) raise_to_reachable(start_, cost.act_time);
  }

  void cost_conditions() {
    for_each_open_condition(lists_, [&](int entry, TimePoint point) {
      // Leaving the lambda only skips one entry, so the test is repeated for each of the rest.
      if (Hvar.stopped) return;
      cost_condition(entry, point);
      raise_to(Hvar.relaxed_time, start_);
    });
    // The conditions are the first part after the reset, so they count from 0.
    conditions_.take_growth(0, factors_.prec_weight);
  }

  void cost_threats() {
    if (uses_max_costs()) {
      // The number of threats serves as the weight as it is; the threatened facts are not costed
      // one by one.
      threats_.add({.weight = static_cast<float>(count_mutex_action(move_.action, move_.level))},
                   factors_.mutex_weight);
      return;
    }
    // Read before the effects are relaxed, so that whatever the relaxed plan gains from here on
    // belongs to the threats.
    const float weight_before = Hvar.relaxed_weight();
    if (builds_relaxed_plan()) relax_effects(move_.action);
    // An insertion at the goal level is tested against the last action level: with 5 levels, level
    // 5 becomes 4. An empty plan gives -1, which is raised to 0.
    const GraphLevel& threatened = *vectlevel[std::max(0, std::min(move_.level, Brel.curr_plan_length - 1))];
    for_each_common_bit(EF_FT_mutex[move_.action], threatened.prec_vect, [&](int fact) {
      // A needed fact that is already false cannot be broken by this action.
      if (!threatened.is_true(fact)) return;
      threats_.add(fact_cost("Mutex", fact, move_.level, move_.level), factors_.mutex_weight);
    });
    threats_.take_growth(weight_before, factors_.mutex_weight);
  }

  // A removal loses the effect, and an insertion gains it, if the level above hangs on it.
  void cost_effect(int fact, TimePoint point) {
    const int above = move_.level + 1;
    if (Hvar.stopped || above > Brel.curr_plan_length) return;
    // Raised before the critical test, so a user of a fact that costs nothing counts too. The
    // factor starts at 1 and only grows, hence never falls below 1.
    if (Brel.lagrange && point == TimePoint::End) raise_to(effect_factor_, weight_of_user(fact, move_.level));
    if (Hvar.is_relaxed(fact)) return;
    const char* part = point == TimePoint::End ? "End_eff" : "Start_eff";
    if (move_.is_removal() && is_true_critical(fact, above)) {
      // An end effect must be restored at the level above, a start effect already at the move's
      // own level. The bound is the move's level, so that the fact's present truth above it is not
      // relied on.
      effects_.add(fact_cost(part, fact, point == TimePoint::End ? above : move_.level, move_.level), effect_factor_);
      ++num_unsatisfied_;
    } else if (!move_.is_removal() && is_false_critical(fact, above)) {
      effects_.add(fact_cost(part, fact, above, above), effect_factor_);
    }
  }

  void cost_effects() {
    const float weight_before = Hvar.relaxed_weight();
    // Must come before the first effect is costed, because the achiever counts read the rows it
    // sets.
    if (move_.is_removal()) remove_temp_action(level_);
    for_each_fact({lists_.adds_end}, [&](int fact) { cost_effect(fact, TimePoint::End); });
    for_each_fact({lists_.special.adds_start}, [&](int fact) {
      // A fact that the action deletes again at its end is not handed on to the level above.
      if (!contains(lists_.dels_end, fact)) cost_effect(fact, TimePoint::Start);
    });
    effects_.take_growth(weight_before, effect_factor_);
  }

  void cost_action_itself() {
    // When the action is not taken into the list, neither its weight nor its cost is counted.
    if (!insert_action_inlist(move_.action)) return;
    if (builds_relaxed_plan()) ++effects_.factored_weight;
    effects_.act_cost += own_cost_;
  }

  // The cost comes from the relaxed plan alone, which already holds a removal's credit. The time
  // is the later of the action's own end and the relaxed plan's, and not below 0.
  MoveCost relaxed_plan_result(const MoveCost& own) const {
    const float factored = conditions_.factored_weight + threats_.factored_weight + effects_.factored_weight;
    return {Brel.lagrange ? factored : Hvar.relaxed_weight(), Hvar.relaxed_cost,
            std::max({start_ + effects_.act_time + own.act_time, Hvar.relaxed_time, 0.0F})};
  }

  MoveCost combined_result(const MoveCost& own) const {
    // With three unsatisfied facts, a heaviest condition of weight 4 and a factor of 1, the
    // maximum gives 4 + 2 = 6, if the other parts are empty.
    float weight = weights_.prec * conditions_.counted_weight() + weights_.mutex * threats_.counted_weight() +
                   weights_.effect * effects_.counted_weight();
    // A maximum sees only one fact, so each further one counts for an action.
    if (Brel.heuristic != kSumEvaluation && num_unsatisfied_ > 1) weight += static_cast<float>(num_unsatisfied_ - 1);
    // What was not looked at must not make the move seem cheap.
    if (Hvar.stopped) raise_to(weight, Hvar.weight_facts_define_cost);
    return {weight, own.act_cost + conditions_.act_cost + threats_.act_cost + effects_.act_cost,
            own.act_time + threats_.act_time + effects_.act_time + start_};
  }

  // With a best cost of 100 and a plan at 120, an action of cost 4 is charged 4 more. Each measure
  // is pushed only if it has a weight in the plan's quality.
  void push_for_quality(MoveCost& cost) const {
    const float margin = uses_max_costs() ? kMaxEvaluationQualityMargin : kQualityMargin;
    if (Brel.weight_cost > 0 && Brel.total_cost < margin * Brel.best_cost) cost.act_cost += own_cost_;
    if (Brel.weight_time > 0 && Brel.total_time < margin * Brel.best_time) cost.act_time += duration_ + kInsertionDelay;
  }

  // The references tie the object to a single evaluation. `level_` must stay declared before
  // `factors_`, whose initialiser reads it.
  const NeighbElement& move_;
  const EfConn& lists_;
  const GraphLevel& level_;
  const PartWeights weights_;
  const ActionWeights factors_;
  const float own_cost_;
  const float duration_;

  float start_ = 0;
  float effect_factor_ = 1;
  int num_unsatisfied_ = 0;
  PartCost conditions_;
  PartCost threats_;
  PartCost effects_;
};

// A measure without a weight is ignored. Equal costs are no worse in both directions.
bool is_no_worse(const MoveCost& cost, const MoveCost& other) {
  return cost.weight <= other.weight && (Brel.weight_cost <= 0 || cost.act_cost <= other.act_cost) &&
         (Brel.weight_time <= 0 || cost.act_time <= other.act_time);
}

// Of two moves that each have their merits, neither may be cut off by the other.
void update_bound(const MoveCost& cost) {
  // A move that is no worse replaces the bound, and one that is merely worse leaves it alone. If
  // each wins somewhere, the bound takes the larger values: weight 3 and cost 5 against 2 and 7
  // give 3 and 7, when cost has a weight.
  MoveCost& bound = Hvar.bound;
  if (is_no_worse(cost, bound)) {
    bound = cost;
  } else if (!is_no_worse(bound, cost)) {
    raise_to(bound.weight, cost.weight);
    raise_to(bound.act_cost, cost.act_cost);
    raise_to(bound.act_time, cost.act_time);
  }
}

}  // namespace

// `remove_temp_action` writes into these rows by index, so they need their full size beforehand.
void prepare_evaluations() {
  Hvar.fact_time.resize(gft_conn.size());
  Hvar.new_true_facts = Hvar.new_false_facts = make_bit_row(size_of(gft_conn));
}

void evaluate_moves(std::span<NeighbElement> moves) {
  const bool only_counts = Brel.heuristic < kSumEvaluation && !uses_max_costs();
  // The largest values let the first evaluated move set the bound.
  Hvar.bound = {kLargestFloat, kLargestFloat, kLargestFloat};
  reset_fact_costs();
  // Goes backwards, so a move is held against the bound left by those after it in the list.
  for (NeighbElement& move : std::views::reverse(moves)) {
    // The numeric conditions are judged by these values, so they must be those of the move's level
    // before its evaluation starts.
    common_values = vectlevel[move.level]->values;
    move.cost = only_counts ? fast_action_cost(move) : MoveEvaluation(move).run();
    update_bound(move.cost);
  }
}

}  // namespace korvex
