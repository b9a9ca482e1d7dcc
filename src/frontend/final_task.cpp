/*
 * Finishes grounding in two stages that must run in this order. The first finds which action
 * templates can be reached; the second selects the relevant facts and then expresses the goal, the
 * initial state and the actions by the numbers of those facts. The templates are released only
 * after the ground actions have been made from them. Along the way, one display option each prints
 * the passes, the reachable templates, the relevant facts or the final task.
 */
#include "frontend/final_task.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "frontend/numeric/expressions.h"
#include "frontend/reduction.h"
#include "frontend/state.h"
#include "pddl/ground_task.h"
#include "pddl/grounding/initial_state.h"
#include "pddl/names.h"
#include "support/brel.h"
#include "support/cpu_clock.h"
#include "support/fatal.h"
#include "support/options.h"

namespace korvex {
namespace {

// A limit on the initial facts: exactly 10000 still pass, 10001 end the run.
constexpr int kMaxState = 10000;

constexpr int kShowReachability = 118;
constexpr int kShowRelevantFacts = 119;
constexpr int kShowFinalTask = 120;
constexpr int kShowPasses = 121;

void print_pass(int waiting_easy_templates, int actions) {
  if (gcmd_line.display_info != kShowPasses) return;
  std::printf("\nLe geasy_templates sono %d, le gnum_actions %d", waiting_easy_templates, actions);
}

// Reports the state after the last pass. Reached actions of hard operators do not count as used
// easy templates: with 50 easy templates and 34 actions, 4 of them hard, it prints 20 waiting and
// 34 actions.
void print_last_pass() {
  if (gcmd_line.display_info != kShowPasses) return;
  const auto is_easy = [](const ReachedAction& action) { return !contains(ghard_operators, action.op); };
  const int used = static_cast<int>(std::ranges::count_if(greached_actions, is_easy));
  print_pass(gnum_easy_templates - used, size_of(greached_actions));
}

void print_reachability() {
  std::printf("\nreachability analysys came up with:\n\npossibly positive facts:");
  // The initial facts and the reached ones are kept in separate lists at this stage; only together
  // are they the facts that can be true.
  for (const std::vector<Fact>* facts : {&ginitial, &grelevant_facts}) {
    for (const Fact& fact : *facts) std::printf("\n%s", fact_string(fact).c_str());
  }
  std::printf("\n\nthis yields these %d action templates:", size_of(greached_actions));
  for (const Operator& op : goperators) {
    std::printf("\n\noperator %s:", op.name.c_str());
    for (const ReachedAction& action : greached_actions) {
      // Operators are compared by address, so `goperators` must not be moved while reached or
      // final actions point into it.
      if (action.op != &op) continue;
      std::printf("\ntemplate: ");
      const Binding args = action.name_args();
      for (int i = 0; i < size_of(args); ++i) std::printf("%s%s", i > 0 ? " " : "", gconstants[args[i]].c_str());
    }
  }
  std::printf("\n");
}

void print_relevant_facts() {
  std::printf("\n\nfacts selected as relevant:\n");
  for (int fact = 0; fact < size_of(grelevant_facts); ++fact) {
    std::printf("\n%d: ", fact);
    print_ft_name(fact);
  }
}

void print_literals(const char* title, std::span<const GroundLiteral> literals) {
  std::printf("%s", title);
  for (const GroundLiteral& literal : literals) {
    std::printf("\n");
    print_ft_name(literal.fact);
  }
}

void print_Action(const Action& action) {
  std::printf("\n\nAction %s", action.op ? action.op->name.c_str() : "REACH-GOAL");
  for (const int object : action.args) std::printf(" %s", gconstants[object].c_str());
  print_literals("\n\nPreconds:", action.preconds);
  std::printf("\n\nEffects:");
  for (int i = 0; i < size_of(action.effects); ++i) {
    std::printf("\n\neffect %d\n\nConditions", i);
    print_literals("\nAdds", action.effects[i].adds);
    print_literals("\nDels", action.effects[i].dels);
  }
}

void print_actions_of(const Operator* op) {
  for (const Action& action : gactions) {
    if (action.op == op) print_Action(action);
  }
}

void print_final_task() {
  std::printf("\n\nfinal domain representation is:\n");
  for (const Operator& op : goperators) {
    std::printf("\n\n------------------operator %s-----------\n\n", op.name.c_str());
    print_actions_of(&op);
  }
  std::printf("\n\n--------------------GOAL REACHED ops-----------\n");
  // The null operator selects the goal actions, which belong to none of the operators printed
  // above.
  print_actions_of(nullptr);
  print_fact_lines("\n\nfinal initial state is:\n", ginitial_state.F);
  print_fact_lines("\n\nfinal goal state is:\n", ggoal_state.F);
}

// All fluents without an initial value share one composite variable, so nothing may read that.
bool has_defined_numbers(const EasyTemplate& easy) {
  const PlOperator* parsed = unreduced_operator(easy.op->op->name);
  return !parsed || !reads_undefined_fluent({parsed, easy.inst_table});
}

// A goal that always holds leaves the goal state empty, for the searches to solve by the empty plan.
void create_final_goal_state() {
  decide_goal_atoms();
  if (ggoal.is(Connective::False)) {
    std::printf("\n%s: create_final_goal_state(): goal can be simplified to FALSE.", "Korvex");
    if (Brel.same_objects) fail("\n    No plan will solve it\n\n");
    fail(" \n    Please run %s with option  '-same_objects' \n\n", "Korvex");
  }
  ggoal_state.F = create_logic_goal();
}

void create_final_initial_state() {
  ginitial_state.F = relevant_initial_facts();
  if (size_of(ginitial_state.F) > kMaxState) fail("\ntoo many initial facts! increase MAX_STATE(%d)\n\n", kMaxState);
}

// Makes one ground action per reached action, in the same order, so the numbering of the later
// operators is fixed here.
void create_final_actions() {
  gactions.reserve(greached_actions.size());
  for (const ReachedAction& reached : greached_actions) {
    Action& action = gactions.emplace_back();
    action.op = reached.op;
    // Only the arguments that a plan shows are kept; the full instantiation table is used below to
    // ground the conditions and effects.
    append(action.args, reached.name_args());
    // The result is optional, and value() throws if it is empty. The code relies on there being a
    // result for each reached action, and likewise for its effects.
    action.preconds = relevant_conditions(*reached.preconds, reached.inst_table).value();
    for (const NormEffect& effect : reached.effects) {
      action.effects.push_back(relevant_effect(effect, reached.inst_table).value());
    }
  }
}

}  // namespace

void find_reachable_actions() {
  // Set before the analysis because print_last_pass() subtracts from it.
  gnum_easy_templates = size_of(geasy_templates);
  gnum_hard_mixed_operators = size_of(ghard_templates);
  perform_reachability_analysis(
      {.self_support = true, .admits = has_defined_numbers, .before_pass = print_pass, .before_action = [] {
         check_time_and_length(0);
       }});
  print_last_pass();
  // Has to be counted here, because collect_relevant_facts() fills `grelevant_facts` with its
  // final content.
  gnum_pp_facts = size_of(ginitial) + size_of(grelevant_facts);
  if (gcmd_line.display_info == kShowReachability) print_reachability();
}

void collect_relevant_facts() {
  // Comes first: it settles which facts have numbers, and the goal, the initial state and the
  // actions are written in those numbers.
  collect_deleted_facts();
  if (gcmd_line.display_info == kShowRelevantFacts) print_relevant_facts();
  create_final_goal_state();
  create_final_initial_state();
  create_final_actions();
  // Not earlier, because create_final_actions() still reads the conditions and effects that the
  // reached actions refer to.
  release_templates();
  if (gcmd_line.display_info == kShowFinalTask) print_final_task();
}

}  // namespace korvex
