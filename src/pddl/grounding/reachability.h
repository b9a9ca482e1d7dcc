// Which templates can ever apply and which facts can ever change, judging by a relaxation that
// ignores deletes, numbers and effect conditions, but not what a durative action does to its own
// later conditions (see pddl/durative_step.h). The adds of a durative action's start are reached
// once the conditions of its start and its invariant are, before those of its end, because actions
// that run inside it may meet those. A condition after the start that the start gives, itself or
// through the rules of the derived predicates, is no condition of the action. It fills
// `grelevant_facts`. Both front ends call, in this order,
//
//   perform_reachability_analysis, collect_deleted_facts, decide_goal_atoms, create_logic_goal,
//
// then state their start and their actions in fact numbers with the functions that follow those.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "pddl/grounding/templates.h"

namespace korvex {

// A reachable template, easy or hard, or one disjunct of a disjunctive goal.
struct ReachedAction {
  const Operator* op = nullptr;  // none for a goal action
  Binding inst_table;
  const Conjunction* preconds = nullptr;
  std::span<const NormEffect> effects;

  // The objects that a plan shows after the name.
  Binding name_args() const { return inst_table.first(op ? op->number_of_real_params : 0); }
};

// Newest first, which is the order of the ground operators.
inline std::vector<ReachedAction> greached_actions;

// Where the first road departs from the plain analysis.
struct ReachabilityRules {
  // An easy template does not wait for a precondition that its own first effect adds.
  bool self_support = false;

  // A further test of an easy template whose preconditions are reached. It is asked again in every pass.
  bool (*admits)(const EasyTemplate&) = nullptr;

  void (*before_pass)(int waiting_easy_templates, int actions) = nullptr;
  void (*before_action)() = nullptr;
};

// Numbers the reachable facts that do not hold at the start, in the order in which they are reached.
void perform_reachability_analysis(const ReachabilityRules& rules = {});

// Numbers the initial facts that some action deletes.
void collect_deleted_facts();

// Replaces the atoms of `ggoal` that are always or never true, and cleans it up. It may end as
// True or False.
void decide_goal_atoms();

// The facts of the goal, which must not be False. A disjunction becomes the one fact GOAL-REACHED,
// with a goal action for each disjunct in front of `greached_actions`.
std::vector<int> create_logic_goal();

// The relevant facts that hold at the start, in the order of `ginitial`.
std::vector<int> relevant_initial_facts();

struct GroundLiteral {
  int fact = 0;
  Moments when;
};

struct ActionEffect {
  std::vector<GroundLiteral> conditions;
  std::vector<GroundLiteral> adds;
  std::vector<GroundLiteral> dels;
};

// The facts of a condition that can be false; nothing when one of them is never true.
std::optional<std::vector<GroundLiteral>> relevant_conditions(const Conjunction& conditions, Binding binding);

// The facts of an effect, less the adds that always hold and the deletes that never do; nothing
// when the effect cannot fire.
std::optional<ActionEffect> relevant_effect(const NormEffect& effect, Binding binding);

// Frees the templates and all that this analysis keeps. None of the above may be used afterwards.
void release_templates();

// Whether a relevant fact stands for the negation of another.
bool is_twin_fact(int fact);

// Where an effect adds and deletes a fact the add wins, so the twin has to end false. A fact that is
// held from the start of the action to its end is left alone: it and its twin both count as true,
// and the scheduler minds the interval.
void let_twin_deletes_win(ActionEffect& effect);

}  // namespace korvex
