/*
 * Turns the reached action instances, the goal, the initial values and the metric into the ground
 * task, resolving function heads to fluent numbers. Fluents are numbered first, because the later
 * steps look them up to judge whether an expression can have a value. Where it cannot, the goal
 * ends the run, an action is dropped or one of its conditional effects marked illegal, and the
 * metric is discarded. Comparisons that can be decided at once are settled here; the others stay
 * as expression trees.
 */
#include "numfront/final_task.h"

#include <algorithm>
#include <cstdio>

#include "pddl/grounding/initial_state.h"
#include "pddl/names.h"
#include "support/fatal.h"
#include "support/options.h"

namespace korvex {
namespace {

void add_own_fluent(const Fluent& fluent) {
  std::string name = gfunctions[fluent.function].name;
  for (const int object : args_of(fluent)) name.append("_").append(gconstants[object]);
  add_relevant_fluent(fluent, std::move(name));
}

void collect_initial_fluents() {
  for (const FluentValue& initial : gf_initial) {
    // The lookup succeeds only if an earlier entry put the fluent in, so a repeat ends the run
    // even when both values agree.
    if (find_relevant_fluent(initial.fluent) != kNoFluent) {
      fail("\n\n%s: fluent %s defined twice in initial state! check input files\n", gparsed.problem_path.c_str(),
           fluent_string(initial.fluent).c_str());
    }
    add_own_fluent(initial.fluent);
  }
}

// Without an initial value, only an assignment can give a fluent one.
void collect_assigned_fluents() {
  for (const ReachedAction& action : greached_actions) {
    for (const NormEffect& effect : action.effects) {
      for (const NumericEffect& change : effect.numeric_effects) {
        if (change.neft != NumericEffectKind::Assign) continue;
        const Fluent fluent = instantiated(change.fluent, action.inst_table);
        if (find_relevant_fluent(fluent) == kNoFluent) add_own_fluent(fluent);
      }
    }
  }
}

bool can_have_value(const ExpNode& exp) {
  // `kTotalTimeFluent` differs from `kNoFluent`, so the total time passes as having a value. A
  // leaf that is no function head has no sons and passes as well.
  if (exp.kind == ExpKind::FunctionHead) return fluent_of_head(exp) != kNoFluent;
  return std::ranges::all_of(exp.sons, can_have_value);
}

bool can_be_evaluated(const Comparison& comparison) {
  return can_have_value(comparison.lh) && can_have_value(comparison.rh);
}

bool comparisons_can_be_evaluated(const WffNode& wff) {
  if (wff.is(Connective::Comp)) return can_be_evaluated(instantiate_comparison(*wff.comparison, {}));
  return std::ranges::all_of(wff.sons, comparisons_can_be_evaluated);
}

void dis_create_final_goal_state() {
  if (!comparisons_can_be_evaluated(ggoal)) {
    fail("\n\nqet: goal accesses a fluent that will never have a defined value. Problem unsolvable.\n");
  }
  decide_goal_atoms();
  if (ggoal.is(Connective::False)) fail_on_false_goal();

  dis_glogic_goal = create_logic_goal();
  for (const WffNode& conjunct : conjuncts_of(ggoal)) {
    if (conjunct.is(Connective::Comp)) {
      dis_gnumeric_goal.stated.push_back(instantiate_comparison(*conjunct.comparison, {}));
    }
  }
}

void dis_create_final_initial_state() {
  dis_ginitial_state.F = relevant_initial_facts();
  dis_ginitial_state.f_D.assign(dis_grelevant_fluents.size(), false);
  dis_ginitial_state.f_V.assign(dis_grelevant_fluents.size(), 0);
  for (const FluentValue& initial : gf_initial) {
    // The result needs no check because `collect_initial_fluents` entered each of these. A fluent
    // known only from an assignment keeps `f_D` false, and its 0 is then a filler, not a value.
    const int fluent = find_relevant_fluent(initial.fluent);
    dis_ginitial_state.f_D[fluent] = true;
    dis_ginitial_state.f_V[fluent] = initial.value;
  }
}

void note_reads(const ExpNode& exp, Moments when, std::vector<TimedUse>& uses) {
  for (const ExpNode& son : exp.sons) note_reads(son, when, uses);
  if (exp.kind != ExpKind::FunctionHead) return;
  // Both special numbers are negative, so this leaves out heads without a value and the total
  // time. A fluent read twice is entered twice; `record_timed_uses` joins the entries.
  if (const int fluent = fluent_of_head(exp); fluent >= 0) uses.push_back({fluent, Use::Reads, when});
}

// In an effect's condition, `False` drops just that effect while `Undefined` drops the whole
// action; in a precondition either one drops the action.
enum class Verdict { Possible, False, Undefined };

// Enters the comparisons that the binding does not decide, and stops at one that cannot hold.
Verdict ground_comparisons(const Conjunction& conditions, Binding binding, NumericConditions& open,
                           std::vector<TimedUse>& uses) {
  for (const TimedComparison& lifted : conditions.comparisons) {
    Comparison comparison = instantiate_comparison(lifted.comparison, binding);
    if (!can_be_evaluated(comparison)) return Verdict::Undefined;
    // A comparison such as 5 >= 3 holds in every state and is left out of both lists, while 2 >= 3
    // gives `False`. Earlier entries then remain in the lists, so callers discard them on any
    // verdict but `Possible`.
    if (const std::optional<bool> truth = decided(comparison)) {
      if (!*truth) return Verdict::False;
      continue;
    }
    note_reads(comparison.lh, lifted.when, uses);
    note_reads(comparison.rh, lifted.when, uses);
    open.stated.push_back(std::move(comparison));
  }
  return Verdict::Possible;
}

void ground_numeric_effects(const NormEffect& lifted, Binding binding, dis_ActionEffect& effect) {
  effect.numeric_effects.reserve(lifted.numeric_effects.size());
  for (const NumericEffect& change : lifted.numeric_effects) {
    const int fluent = find_relevant_fluent(instantiated(change.fluent, binding));
    ExpNode value = instantiate_exp(change.rh, binding);
    if (fluent == kNoFluent || !can_have_value(value)) {
      // One update without a target or a value spoils the whole effect, so those already grounded
      // go too. The caller decides from the condition whether the action survives.
      effect.illegal = true;
      effect.numeric_effects.clear();
      return;
    }
    note_reads(value, change.when, effect.fluent_uses);
    if (dis_grelevant_fluents_name[fluent] != kDurationFunction) {
      const bool is_additive = change.neft == NumericEffectKind::Increase || change.neft == NumericEffectKind::Decrease;
      effect.fluent_uses.push_back({fluent, is_additive ? Use::Increases : Use::Assigns, change.when});
    }
    effect.numeric_effects.push_back({change.neft, fluent, std::move(value)});
  }
}

// A quantified effect has an instance for every object, and merging would join these anyway. Doing
// so at once saves keeping them all.
bool joins_last_effect(const NormEffect& lifted, const ActionEffect& facts, const dis_Action& action) {
  return merges_effects() && !action.effects.empty() && !action.effects.back().is_conditional() &&
         action.effects.back().origin == 0 && facts.conditions.empty() && lifted.conditions.comparisons.empty() &&
         lifted.numeric_effects.empty();
}

// Enters the effects that can fire. False when one of them rules the whole action out.
bool ground_effects(const ReachedAction& reached, dis_Action& action) {
  for (const NormEffect& lifted : reached.effects) {
    std::optional<ActionEffect> facts = relevant_effect(lifted, reached.inst_table);
    if (!facts) continue;
    // Three such instances in a row that add one fact each end up as one effect with three adds.
    // Only the last effect is looked at, so a conditional one in between starts a new effect.
    if (joins_last_effect(lifted, *facts, action)) {
      append(action.effects.back().facts.adds, facts->adds);
      append(action.effects.back().facts.dels, facts->dels);
      continue;
    }
    dis_ActionEffect effect;
    effect.facts = std::move(*facts);
    effect.origin = lifted.origin;

    const Verdict verdict =
        ground_comparisons(lifted.conditions, reached.inst_table, effect.numeric_conditions, effect.fluent_uses);
    if (verdict == Verdict::Undefined) return false;
    if (verdict == Verdict::False) continue;

    ground_numeric_effects(lifted, reached.inst_table, effect);
    // An unconditional illegal effect would fire whenever the action is applied, so the action
    // goes. A conditional one stays, marked, since the action can still run where its condition
    // fails.
    if (effect.illegal && !effect.is_conditional()) return false;
    action.effects.push_back(std::move(effect));
  }
  return true;
}

void dis_create_final_actions() {
  dis_gactions.reserve(greached_actions.size());
  for (const ReachedAction& reached : greached_actions) {
    dis_Action action;
    const Verdict verdict =
        ground_comparisons(*reached.preconds, reached.inst_table, action.numeric_preconds, action.fluent_uses);
    if (verdict != Verdict::Possible || !ground_effects(reached, action)) continue;

    if (reached.op) action.name = reached.op->name;
    append(action.name_inst_table, reached.name_args());
    action.preconds = relevant_conditions(*reached.preconds, reached.inst_table).value();
    // Dropped actions leave no gap, so a place in `dis_gactions` need not match one in
    // `greached_actions`.
    dis_gactions.push_back(std::move(action));
  }
}

void ground_metric() {
  if (!dis_gmetric) return;
  dis_gmetric = instantiate_exp(*dis_gmetric, {});
  if (can_have_value(*dis_gmetric)) return;
  if (dis_gcmd_line.display_info) {
    std::printf("\nwarning: undefined fluent used in optimization expression. defaulting to plan length");
  }
  dis_gmetric.reset();
}

}  // namespace

// The head must already be ground, because its fluent is looked up as it stands.
int fluent_of_head(const ExpNode& head) {
  const int fluent = find_relevant_fluent(head.fluent);
  return fluent == kNoFluent && head.fluent.function == kTotalTimeFunction ? kTotalTimeFluent : fluent;
}

void fail_on_false_goal() { fail("\ncreate qet: goal can be simplified to dis_FALSE. No plan will solve it\n"); }

void dis_collect_relevant_facts_and_fluents() {
  collect_deleted_facts();
  // Initial values go first: an assigned fluent entered before them would look like one defined
  // twice.
  collect_initial_fluents();
  collect_assigned_fluents();
  dis_create_final_goal_state();
  dis_create_final_initial_state();
  dis_create_final_actions();
  ground_metric();
  release_templates();
}

}  // namespace korvex
