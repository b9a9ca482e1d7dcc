/*
 * Turns the final ground actions into tables of operators, effects and facts that refer to each
 * other by number, and answers what an action costs and how long it takes. The fact table gets its
 * full size first, because adding an operator writes the effect's number into the lists of the
 * facts it touches. The final actions are used up on the way, so the graph can be built from them
 * only once. A display option prints the finished tables with their nominal sizes.
 */
#include "frontend/connectivity.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "frontend/final_task.h"
#include "frontend/state.h"
#include "pddl/names.h"
#include "support/brel.h"
#include "support/containers.h"
#include "support/options.h"

namespace korvex {
namespace {

// Fact keys lie between 0 and 1499999.
constexpr int kFactKeyRange = 1500000;
constexpr int kShowGraph = 121;

// The nominal sizes in bytes that the dump adds up.
constexpr int kEntrySize = 4;
constexpr int kOperatorSize = 20;
constexpr int kEffectSize = 144;
constexpr int kFactSize = 96;

// Drops repeats, so that an effect enters a fact's list at most once: facts 4, 7, 4 become 4, 7.
std::vector<int> distinct_facts(const std::vector<GroundLiteral>& literals) {
  std::vector<int> facts;
  facts.reserve(literals.size());
  for (const GroundLiteral& literal : literals) push_unique(facts, literal.fact);
  return facts;
}

void add_operator(Action& action) {
  // Taken before either table grows. Both gain one entry per call, so this number serves the
  // operator and its effect alike.
  const int number = size_of(gop_conn);
  OpConn& op = gop_conn.emplace_back();
  // A goal action has no operator, and its name stays empty.
  if (action.op) op.name = action.op->name;
  op.args = std::move(action.args);
  op.E = {number};

  // The parts have no conditions and so happen together; one effect can stand for them. Twin
  // deletes are settled only after the merge, when adds and deletes from different parts are side
  // by side.
  ActionEffect merged;
  for (const ActionEffect& part : action.effects) {
    append(merged.adds, part.adds);
    append(merged.dels, part.dels);
  }
  let_twin_deletes_win(merged);

  EfConn& effect = gef_conn.emplace_back();
  effect.op = number;
  effect.pcs_start = distinct_facts(action.preconds);
  effect.adds_end = distinct_facts(merged.adds);
  effect.dels_end = distinct_facts(merged.dels);
  // The numbers grow from call to call, which keeps the facts' lists in ascending order.
  for (const int fact : effect.pcs_start) gft_conn[fact].pre_cond_of.push_back(number);
  for (const int fact : effect.adds_end) gft_conn[fact].add_by.push_back(number);
  for (const int fact : effect.dels_end) gft_conn[fact].del_by.push_back(number);
}

// Gives the size of the list.
int print_effect_lines(const char* title, const std::vector<int>& effects) {
  std::printf("\n----------%s:", title);
  for (const int ef : effects) std::printf("\neffect %d", ef);
  return kEntrySize * size_of(effects);
}

int print_operators() {
  std::printf("\n\n------------------OP ARRAY:-----------------------");
  int total = 0;
  for (int op = 0; op < size_of(gop_conn); ++op) {
    std::printf("\n\nOP: %s", op_name(op).c_str());
    // With one effect per operator this comes to 20 + 4 = 24.
    const int size = kOperatorSize + print_effect_lines("EFFS", gop_conn[op].E);
    std::printf("\nSIZE = %d", size);
    total += size;
  }
  return total;
}

int print_effects() {
  std::printf("\n\n-------------------EFFECT ARRAY:----------------------");
  int total = 0;
  for (int ef = 0; ef < size_of(gef_conn); ++ef) {
    const EfConn& effect = gef_conn[ef];
    std::printf("\n\neffect %d of op %d: %s", ef, effect.op, op_name(effect.op).c_str());
    print_fact_lines("\n----------PCS:", effect.pcs_start);
    print_fact_lines("\n----------ADDS:", effect.adds_end);
    print_fact_lines("\n----------DELS:", effect.dels_end);
    std::printf("\n----------IMPLIEDS:");
    const int entries = size_of(effect.pcs_start) + size_of(effect.adds_end) + size_of(effect.dels_end);
    // An effect with two conditions, one add and one delete counts 144 + 4 * 4 = 160.
    total += kEffectSize + kEntrySize * entries;
  }
  return total;
}

int print_facts() {
  std::printf("\n\n----------------------FT ARRAY:-----------------------------");
  int total = 0;
  for (int ft = 0; ft < size_of(gft_conn); ++ft) {
    const FtConn& fact = gft_conn[ft];
    // Entry `ft` of the graph and of `grelevant_facts` are the same fact; the name is looked up by
    // that shared number.
    std::printf("\n ----------------- \n\n %d FT: %s rand: %d", ft, fact_string(grelevant_facts[ft]).c_str(),
                fact.rand);
    int size = kFactSize + print_effect_lines("PRE COND OF", fact.pre_cond_of);
    size += print_effect_lines("ADD BY", fact.add_by);
    size += print_effect_lines("DEL BY", fact.del_by);
    std::printf("\nSIZE= %d", size);
    total += size;
  }
  return total;
}

void print_connectivity_graph() {
  std::printf("\n\ncreated connectivity graph as follows:");
  const int operators = print_operators();
  const int effects = print_effects();
  const int facts = print_facts();
  std::printf("\nDim. azioni    (gop_conn): %7d", operators);
  std::printf("\nDim. 'effetti' (gef_conn): %7d", effects);
  std::printf("\nDim. fatti     (gft_conn): %7d", facts);
}

// An amount of -2.5 counts as -2.5 when taken as stated, as 0 when negatives are barred, and as 1
// in the remaining modes, where each action weighs the same.
float as_counted(float amount) {
  switch (Brel.cost_time_mode) {
    case CostTimeMode::AsStated: return amount;
    case CostTimeMode::NoneNegative: return std::max(amount, 0.0F);
    default: return 1;
  }
}

}  // namespace

void build_connectivity_graph() {
  // Seeding right before the draws makes the keys depend only on the seed and the number of facts.
  srandom(seed);
  gft_conn.resize(grelevant_facts.size());
  for (FtConn& fact : gft_conn) fact.rand = static_cast<int>(random() % kFactKeyRange);
  for (const int goal : ggoal_state.F) gft_conn[goal].is_goal = true;

  gop_conn.reserve(gactions.size());
  gef_conn.reserve(gactions.size());
  for (Action& action : gactions) add_operator(action);
  // Their arguments have been moved into the operators by now, so the actions are no longer
  // complete.
  release(gactions);
  if (gcmd_line.display_info == kShowGraph) print_connectivity_graph();
}

void set_DPop_flag() {
  // Goes by the operator names, so it has to run after the graph is built.
  for (OpConn& op : gop_conn) op.derived_rule = op.name.starts_with("deripred");
}

float get_action_cost(int action) { return action < 0 ? 0 : as_counted(gef_conn[action].cost); }

float get_action_time(int action) {
  if (action < 0) return 0;
  // Without durative actions each action takes 1, whatever the cost mode says.
  return Brel.durative ? as_counted(gef_conn[action].duration) : 1;
}

}  // namespace korvex
