/*
 * Looks for the cheapest set of choices in two ways. One plans for the preferences in turn and
 * counts the choices in the plan; the other searches depth first, scores nodes by relaxed
 * reachability, and prunes by estimates from relaxed plans. Both work through the planner's
 * globals, such as dis_ginitial_state, and restore the progress at the end, so that the Selection
 * is what the caller gets.
 */
#include "models/reactions/choice_search.h"

#include <algorithm>
#include <map>
#include <utility>

#include "models/frame.h"
#include "models/reactions/reachable_set.h"
#include "numsearch/heuristic.h"
#include "partition/generic/state_groups.h"
#include "plans/joined_plan.h"
#include "plans/scheduling/dependencies.h"
#include "support/containers.h"

namespace korvex::reactions {
namespace {

constexpr double kWorstValue = 10000;

bool is_choosing(int op) { return kChoose(gop_conn[op].name); }

// The choice that an operator makes, or -1.
int choice_made_by(int op, const std::vector<Choice>& choices) {
  if (!is_choosing(op)) return -1;
  const std::vector<int>& adds = first_effect(op).A;
  const auto choice = std::ranges::find_if(choices, [&](const Choice& each) { return contains(adds, each.chosen); });
  return choice == choices.end() ? -1 : static_cast<int>(choice - choices.begin());
}

class BranchAndBound {
 public:
  BranchAndBound(const ChoiceProblem& problem, int max_evaluations)
      : problem_(problem), evaluations_left_(max_evaluations), is_chosen_(problem.choices.size()) {}

  Selection run(const dis_State& state) {
    // The root counts every listed preference as violated without testing reachability: weights 3
    // and 5 give it the value 8.
    double all_violated = 0;
    for (const dis_ConConn* preference : problem_.listed) all_violated += preference->weight;
    best_ = {is_chosen_, kWorstValue};
    extend(state, 0, all_violated);
    return best_;
  }

 private:
  struct Candidate {
    int choice;
    double violation;  // of the preferences that are out of reach with this choice and no more
    double estimate;   // of those that this choice does not help towards
  };

  // By choice: the weight of the preferences whose relaxed plan does without it, or needs too many.
  std::vector<double> compute_benefit1(dis_State state, int depth) const {
    // The search state comes without open choices, so the copy gets back those not yet made for
    // the relaxed plans to use.
    for (int choice = 0; choice < size_of(is_chosen_); ++choice) {
      if (!is_chosen_[choice]) state.F.push_back(problem_.choices[choice].open);
    }
    std::vector<double> estimates(is_chosen_.size());
    dis_gfnumeric_goal.clear();
    for (const dis_ConConn* preference : problem_.listed) {
      for (double& estimate : estimates) estimate += preference->weight;
      dis_gflogic_goal = {preference->fact};
      if (dis_get_1P(state) == kDeadEnd) continue;
      // Choices already made count too. With a budget of 3 at depth 1, a relaxed plan with two
      // choosing steps passes and takes the weight off its choices; with three it is skipped, and
      // the weight stays on all.
      if (depth + std::ranges::count_if(relax_lused_O, is_choosing) > problem_.budget) continue;
      for (const int op : relax_lused_O) {
        if (const int choice = choice_made_by(op, problem_.choices); choice >= 0)
          estimates[choice] -= preference->weight;
      }
    }
    return estimates;
  }

  // The most promising first. They depend on the set of choices made, not on their sequence.
  const std::vector<Candidate>& candidates(const dis_State& state, int depth) {
    // extend walks a returned list while deeper calls add entries here, which works because a
    // std::map does not move its elements. The key also fixes the depth, the number of choices
    // made.
    const auto [known, is_new] = candidates_.try_emplace(is_chosen_);
    std::vector<Candidate>& list = known->second;
    if (!is_new) return list;

    const std::vector<double> estimates = compute_benefit1(state, depth);
    ReachableSet reachable(state);
    for (int choice = 0; choice < size_of(is_chosen_); ++choice) {
      if (is_chosen_[choice]) continue;
      reachable.suppose(problem_.choices[choice].chosen);
      double violation = 0;
      for (const dis_ConConn* preference : problem_.listed) {
        if (!reachable.has(preference->fact)) violation += preference->weight;
      }
      reachable.take_back();
      list.push_back({choice, violation, estimates[choice]});
    }
    std::ranges::stable_sort(list, {}, [](const Candidate& each) { return std::pair(each.violation, each.estimate); });
    return list;
  }

  void extend(const dis_State& state, int depth, double violation) {
    if (depth + violation < best_.value) best_ = {is_chosen_, depth + violation};
    if (--evaluations_left_ <= 0 || depth == size_of(is_chosen_)) return;

    for (const Candidate& candidate : candidates(state, depth)) {
      // At depth 2 an estimate of 3 gives 3 + 2 + 1 = 6, so a best value of 6 or less skips the
      // candidate. best_ is read afresh, so a find under one candidate can prune the next.
      if (candidate.estimate + depth + 1 >= best_.value) continue;
      const Choice& choice = problem_.choices[candidate.choice];
      // solve_goal plans from this global and moves it on, so each candidate starts again from the
      // node's own state, with just its own choice opened.
      dis_ginitial_state = state;
      dis_ginitial_state.F.push_back(choice.open);
      if (!solve_goal(choice.chosen)) continue;
      is_chosen_[candidate.choice] = true;
      // The copy matters: the callee holds its state by reference while its own loop overwrites
      // dis_ginitial_state.
      extend(dis_State(dis_ginitial_state), depth + 1, candidate.violation);
      is_chosen_[candidate.choice] = false;
    }
  }

  const ChoiceProblem& problem_;
  int evaluations_left_;
  std::vector<bool> is_chosen_;
  Selection best_;
  std::map<std::vector<bool>, std::vector<Candidate>> candidates_;
};

}  // namespace

bool is_open_choice(int fact) {
  constexpr NamePattern kNotChosen{"dis_NOT-??????"};
  return ft_arity(fact) == 1 && kNotChosen(ft_predicate_name(fact));
}

// The flags in a Selection follow the order of this list, so it must stay as it is until the
// result has been read.
std::vector<Choice> open_choices(const dis_State& state) {
  std::vector<Choice> choices;
  for (const int fact : state.F) {
    if (is_open_choice(fact) && positive_fact(fact) >= 0) choices.push_back({positive_fact(fact), fact});
  }
  return choices;
}

Selection solve1004sp0(const ChoiceProblem& problem) {
  const Progress start = Progress::now();
  Selection greedy = {std::vector<bool>(problem.choices.size())};
  use_settings(kHillClimbingOnly);
  for (const dis_ConConn* preference : problem.listed) {
    if (!solve_goal(preference->fact)) greedy.value += preference->weight;
  }
  // Has to come before the restore. A missed preference of weight 6 and two choosing steps give 6
  // + 2 = 8.
  for (const PlanStep& step : esp_solution) {
    const int choice = choice_made_by(step.op, problem.choices);
    if (choice < 0) continue;
    greedy.is_chosen[choice] = true;
    ++greedy.value;
  }
  start.restore();
  return greedy;
}

Selection solve1004sp(const ChoiceProblem& problem, const dis_State& state, int max_evaluations) {
  const Progress start = Progress::now();
  use_settings(kHillClimbingOnly);
  Selection best = BranchAndBound(problem, max_evaluations).run(state);
  start.restore();
  return best;
}

}  // namespace korvex::reactions
