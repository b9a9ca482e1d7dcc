/*
 * Prints the open inconsistencies, the plan, the true facts and the numeric values of the action
 * graph, all read from global lists. Small helpers print one list, one action or one level, and
 * the public functions walk the levels and call them. Neighbours are found as vectlevel[n - 1] and
 * vectlevel[n + 1] from a level's own number, so that number has to equal its place in the list.
 * The numeric dump also checks what it prints and can end the run.
 */
#include "localsearch/trace/graph_dumps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ranges>

#include "frontend/numeric/composite_vars.h"
#include "localsearch/graph/inconsistencies.h"
#include "localsearch/graph/queries.h"
#include "localsearch/graph/timing.h"
#include "localsearch/names.h"
#include "localsearch/trace/graph_checks.h"
#include "localsearch/trace/task_dumps.h"

namespace korvex {
namespace {

// The comparison is strict and absolute: a step from 2.00 to 2.05 counts as no change, whatever
// the size of the value.
constexpr float kVisibleChange = 0.1F;
constexpr int kChangesPerLine = 3;

void print_entries(const std::vector<Inconsistency>& list, std::string (*name)(int)) {
  for (const Inconsistency& entry : list) {
    printf("\n   position %d, level %d: %s", entry.position, entry.level->level, name(entry.position).c_str());
  }
}

void print_action(const GraphLevel& level) {
  if (!level.has_action()) return;
  const GraphActionNode& node = level.action;
  printf("\n Level %d: %s, effect %d, sp %d", level.level, print_op_name_string(node.position).c_str(), node.position,
         node.sp);
  if (Brel.temporal) printf(", start_time %.4f, end_time %.4f", node.start, node.end());
}

void print_true_facts(const GraphLevel& level) {
  printf("\n\n LEVEL %d", level.level);
  for_each_bit(level.fact_vect, [&](int fact) {
    printf("\n\t%s  supporters %d, needs %d, time %.2f", print_ft_name_string(fact).c_str(),
           count_supporters(fact, level.level), count_needs(fact, level.level), fact_time(fact, level.level));
  });
}

bool differs(const GraphLevel& level, const GraphLevel& other, int var) {
  return std::fabs(level.values[var] - other.values[var]) > kVisibleChange;
}

// Inertial variables are passed over. The counter advances only when a value is printed, so the
// first, fourth and seventh change each start a new line, however many unchanged variables lie
// between them.
void print_changed_values(const GraphLevel& below, const GraphLevel& level) {
  int printed = 0;
  for (int var = 0; var < size_of(level.values); ++var) {
    if (test_bit(gis_inertial, var) || !differs(below, level, var)) continue;
    printf("%s%5d:%9.2f->%9.2f", printed++ % kChangesPerLine == 0 ? "\n" : "", var, below.values[var],
           level.values[var]);
  }
}

// No value may change across an empty level.
void print_kept_values(const GraphLevel& level, const GraphLevel& above) {
  printf("\n");
  for (int var = 0; var < size_of(level.values); ++var) {
    printf("cvar %d= %.2f \t", var, level.values[var]);
    if (!differs(level, above, var)) continue;
    printf("\nERRRR2: livello %d-%d: cvar %d\n %f != %f\n\n", level.level, above.level, var, level.values[var],
           above.values[var]);
  }
}

}  // namespace

void print_unsup_fact_vect() {
  printf("\n\n<<< UNSUP FACT: %d", size_of(unsup_fact));
  print_entries(unsup_fact, print_ft_name_string);
  printf("\n<<< TREATED FACT: %d", size_of(treated_c_l));
  print_entries(treated_c_l, print_noop_name_string);
}

void print_unsup_num_facts() {
  printf("\n<<< UNSUP NUM FACT: %d", size_of(unsup_num_fact));
  for (const Inconsistency& entry : unsup_num_fact) {
    printf("\n   position %d, level %d: ", entry.position, entry.level->level);
    // The tree is evaluated with the values of the entry's own level, so it shows the numbers
    // under which the condition fails there.
    print_cvar_tree(entry.position, entry.level->values);
  }
}

void print_actions_in_subgraph() {
  printf("\n\n<<< ACTIONS: %d", Brel.num_actions);
  for (const GraphLevel* level : std::views::reverse(vectlevel)) print_action(*level);
}

void print_temporal_plan(int levels) {
  // A larger `levels` is cut to the plan's length. The goal level is printed after the loop in any
  // case, even when `levels` is 0.
  for (int level = 0; level < std::min(levels, Brel.curr_plan_length); ++level) {
    print_true_facts(*vectlevel[level]);
    print_action(*vectlevel[level]);
  }
  print_true_facts(*vectlevel.back());
}

void print_num_levels_and_actions() {
  for (const GraphLevel* level : vectlevel) {
    printf("\n\n VALUES OF LEVEL %d", level->level);
    // Level 0 has nothing below it to compare with. The changes are printed before the check,
    // because a disagreement ends the run.
    if (level->level > 0) print_changed_values(*vectlevel[level->level - 1], *level);
    check_consistency(level->level);
    print_action(*level);
    // The last level is left out because no level lies above it.
    if (!level->has_action() && level != vectlevel.back()) print_kept_values(*level, *vectlevel[level->level + 1]);
  }
}

}  // namespace korvex
