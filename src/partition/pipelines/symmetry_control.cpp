#include "partition/pipelines/symmetry_control.h"

#include <algorithm>
#include <optional>
#include <span>

#include "numsearch/hooks.h"
#include "numsearch/settings.h"
#include "partition/pipelines/network.h"
#include "pddl/grounding/name_tables.h"
#include "support/containers.h"

namespace korvex::pipelines {
namespace {

// Actions are told by the lengths of their names. The first argument of each is its pipe.
enum Action { PopEnd = 7, PushEnd = 8, PopStart = 9, PushStart = 10, PopUnitary = 15, PushUnitary = 16 };

enum class Valuation { Pushes, Tanks, PushesAndContact };

constexpr int kPenalty = 1000;
constexpr int kTankPenalty = 10000;

Positions positions;

Valuation valuation() {
  return network.SymmCompart ? static_cast<Valuation>(SymmConstrEvalOption % 3) : Valuation::Pushes;
}

// Half a push has to be followed by its other half.
bool connected_connect(int father_op, int op) {
  if (father_op < 0 || (ef_predlen(father_op) != PopStart && ef_predlen(father_op) != PushStart)) return true;
  return ef_predlen(op) == (ef_predlen(father_op) == PopStart ? PopEnd : PushEnd) &&
         op_arg(op, 0) == op_arg(father_op, 0);
}

// They differ only in the tanks that they use.
bool are_symmetric(int op, int other) {
  const int action = ef_predlen(op);
  if (action != ef_predlen(other) || op_arg(op, 0) != op_arg(other, 0)) return false;
  return action == PopEnd || action == PushEnd ||
         ((action == PopUnitary || action == PushUnitary) && op_arg(op, 1) == op_arg(other, 1));
}

// (POP-END pipe from to batch next-batch product slot)
bool fills_tank_of_other_product(int op) {
  return network.SymmCompart && ef_predlen(op) == PopEnd && op_arg(op, 3) >= 0 &&
         op_arg(op, 5) != network.product[op_arg(op, 3)];
}

void symm_op_constrained(std::vector<int>& ops) {
  auto kept_end = ops.begin();
  for (const int op : ops) {
    if (std::none_of(ops.begin(), kept_end, [&](int kept) { return are_symmetric(op, kept); })) *kept_end++ = op;
  }
  ops.erase(kept_end, ops.end());
  if (SymmConstrEvalOption >= kEvalOptions / 2) std::erase_if(ops, fills_tank_of_other_product);
}

bool is_waiting(int fact) { return !contains(gsolved_state, fact); }

// The batches of an area that are free to be pushed.
int waiting_at(int group) { return static_cast<int>(std::ranges::count_if(positions.facts_at(group), is_waiting)); }

// How many of those can follow `batch` into a pipe, `left_out` aside. Products with names of four
// letters may not touch those with five, but any other can stand between them.
int connectable_at(int group, int batch, int left_out) {
  const auto letters = [](int of_batch) { return gconstants[network.product[of_batch]].size(); };
  int four = 0;
  int five = 0;
  int other = 0;
  for (const int fact : positions.facts_at(group)) {
    if (!is_waiting(fact) || ft_arg(fact, 0) == left_out) continue;
    const size_t length = letters(ft_arg(fact, 0));
    ++(length == 4 ? four : length == 5 ? five : other);
  }
  if (other > 0) return four + five + other;
  return letters(batch) == 4 ? four : letters(batch) == 5 ? five : std::max(four, five);
}

// How many tanks an area lacks for these batches and one more, beside those that it holds.
int symm_typist(int group, std::span<const int> arriving, int one_more = kNone) {
  static std::vector<int> room;
  room = network.SymmGroupType[group];
  int excess = 0;
  const auto store = [&](int batch) { excess += --room[network.product[batch]] < 0; };
  for (const int fact : positions.facts_at(group)) store(ft_arg(fact, 0));
  std::ranges::for_each(arriving, store);
  if (one_more != kNone) store(one_more);
  return excess;
}

// In all the values below, a missing batch to push with counts about ten times as much as a push.

std::optional<int> value_before_pipe(int batch, int goal_group) {
  const int group = positions.group_of(batch);
  const Connector* connector = network.between(group, goal_group);
  if (!connector) return std::nullopt;
  const int pushes = connector->length;
  const int waiting = waiting_at(group);
  const int when_supplied = pushes * 10 - waiting + 20;
  const int when_short = (pushes - waiting) * 100 + 100;
  if (valuation() == Valuation::Pushes) return pushes < waiting ? when_supplied : when_short;

  const std::vector<int>& chain = positions.chain_in(*connector).batches;
  if (chain.empty()) return std::nullopt;
  const int blocked =
      network.may_touch(batch, goal_group == connector->first_end ? chain.back() : chain.front()) ? 0 : 100;
  if (valuation() == Valuation::PushesAndContact) return (pushes < waiting ? when_supplied : when_short) + blocked;

  const int followers = connectable_at(group, batch, batch);
  const int excess = symm_typist(goal_group, chain, batch);
  return blocked + (followers < pushes ? excess * 500 + (pushes - followers) * 100 : when_supplied + excess * 1000);
}

std::optional<int> value_inside_pipe(int batch, int goal_group) {
  const Chain& chain = positions.lian_symm_groups(batch);
  if (!chain.connector || !chain.connector->touches(goal_group)) return std::nullopt;
  const std::span<const int> batches = chain.batches;
  const int position = index_of(batches, batch);
  const bool reversed = goal_group == chain.connector->first_end;
  const std::span<const int> leaving = reversed ? batches.first(position + 1) : batches.subspan(position);
  const int far_group = chain.connector->other_end(goal_group);
  const int pushes = size_of(leaving);
  const int waiting = waiting_at(far_group);

  int usable = waiting;
  if (valuation() == Valuation::Tanks) {
    if (const int excess = symm_typist(goal_group, leaving); excess > 0) return excess * 500;
    usable = connectable_at(far_group, reversed ? batches.back() : batches.front(), kNone);
  }
  return usable < pushes ? pushes * 99 - usable * 100 + 100 : pushes * 10 - waiting + 10;
}

int symm_constraint_eval(const dis_State& state, int goal) {
  const int penalty = network.SymmCompart ? kTankPenalty : kPenalty;
  positions.read(state);
  const auto holds = [&](int fact) {
    const int group = network.find_symm_group(fact);
    return group == kNone ? contains(state.F, fact) : positions.group_of(ft_arg(fact, 0)) == group;
  };
  if (!std::ranges::all_of(gsolved_state, holds)) return penalty;
  if (holds(goal)) return 0;

  const int batch = ft_arg(goal, 0);
  const auto value = positions.group_of(batch) == kNone ? value_inside_pipe : value_before_pipe;
  return std::max(1, value(batch, network.find_symm_group(goal)).value_or(penalty));  // 0 would mean the goal
}

}  // namespace

void install_symmetry_control() {
  symmetry_hooks = {connected_connect, symm_constraint_eval, symm_op_constrained};
  SymmLagrangian = true;
}

}  // namespace korvex::pipelines
