#include "numsearch/analysis/invariants.h"

#include <algorithm>
#include <optional>

#include "numsearch/analysis/accompany_groups.h"
#include "numsearch/analysis/group_refinement.h"
#include "support/number_set.h"

namespace korvex {
namespace {

// The markers of preferences and constraints, and the operators that set them, take no part.
bool is_marker_name(const std::string& name) { return name.starts_with('_'); }

// An operator whose last effect adds an atom of some predicate.
struct BalanceCell {
  const Operator* op = nullptr;
  const Fact* add_atom = nullptr;
  int arg_pos = kNoPosition;  // the first argument that the deleted atom has, too
};

// The cells of one predicate, each list in the order of the operators.
struct BalanceRow {
  std::vector<BalanceCell> balanced;  // the effect also deletes an atom of the predicate
  std::vector<BalanceCell> unbalanced;
};

struct BalanceMap {
  std::vector<BalanceRow> rows{gpredicates.size()};
  std::unordered_map<const Operator*, std::vector<int>> unbalanced_predicates;
};

const Fact* last_atom(const Effect& effect, int predicate, bool negated) {
  const auto found = std::find_if(effect.effects.rbegin(), effect.effects.rend(), [&](const Literal& literal) {
    return literal.negated == negated && literal.fact.predicate == predicate;
  });
  return found == effect.effects.rend() ? nullptr : &found->fact;
}

int first_equal_position(const Fact& one, const Fact& other) {
  for (int position = 0; position < arity_of(one); ++position) {
    if (one.args[position] == other.args[position]) return position;
  }
  return kNoPosition;
}

void enter_operator(const Operator& op, BalanceMap& map) {
  if (op.effects.empty()) return;
  const Effect& effect = op.effects.back();
  for (const Literal& literal : effect.effects) {
    const int predicate = literal.fact.predicate;
    if (is_marker_name(gpredicates[predicate].name) || &literal.fact != last_atom(effect, predicate, false)) continue;
    if (const Fact* deleted = last_atom(effect, predicate, true)) {
      map.rows[predicate].balanced.push_back({&op, &literal.fact, first_equal_position(literal.fact, *deleted)});
    } else {
      map.rows[predicate].unbalanced.push_back({&op, &literal.fact});
      map.unbalanced_predicates[&op].push_back(predicate);
    }
  }
}

int argument_type(const BalanceCell& cell, int position) {
  if (position == kNoPosition) return kNoObjectType;
  const int argument = cell.add_atom->args[position];
  if (!is_variable(argument)) return gpredicates[cell.add_atom->predicate].args_type[position];
  const int variable = decode_variable(argument);
  const int parameters = size_of(cell.op->vars);
  return variable < parameters ? cell.op->vars[variable].type
                               : cell.op->effects.back().vars[variable - parameters].type;
}

CandidateElement element_of(const Fact& atom, int position) { return {atom.predicate, position, &atom}; }

// One group for each position at which the predicate is balanced, unless an object of the same type
// can also gain an atom there without losing one.
void add_balanced_groups(const BalanceRow& row, std::vector<CandidateGroup>& groups) {
  std::vector<int> taken_positions;
  for (const BalanceCell& cell : row.balanced) {
    const int type = argument_type(cell, cell.arg_pos);
    const auto blocks = [&](const BalanceCell& other) { return argument_type(other, cell.arg_pos) == type; };
    if (contains(taken_positions, cell.arg_pos) || std::ranges::any_of(row.unbalanced, blocks)) continue;
    taken_positions.push_back(cell.arg_pos);
    groups.push_back({type, {element_of(*cell.add_atom, cell.arg_pos)}});
  }
}

// The group of an added and a deleted atom, over the first argument that they share. Where one of
// them has no arguments the group has no object.
std::optional<CandidateGroup> exchange_group(const BalanceCell& cell, const Fact& deleted) {
  const Fact& added = *cell.add_atom;
  const auto group_at = [&](int added_position, int deleted_position) {
    return CandidateGroup{argument_type(cell, added_position),
                          {element_of(added, added_position), element_of(deleted, deleted_position)}};
  };
  if (arity_of(added) == 0 || arity_of(deleted) == 0) return group_at(kNoPosition, kNoPosition);
  for (int position = 0; position < arity_of(added); ++position) {
    const int shared = index_of(args_of(deleted), added.args[position]);
    if (shared >= 0) return group_at(position, shared);
  }
  return std::nullopt;
}

// Pairs each unbalanced add of one predicate with the atoms that the same operator deletes.
std::vector<CandidateGroup> repair_unbalance_invariants(const BalanceRow& row, const BalanceMap& map) {
  static NumberSet gained_together;
  gained_together.clear();
  for (const BalanceCell& cell : row.unbalanced) {
    for (const int predicate : map.unbalanced_predicates.at(cell.op)) gained_together.insert(predicate);
  }

  std::vector<CandidateGroup> groups;
  for (const BalanceCell& cell : row.unbalanced) {
    for (const Effect& effect : cell.op->effects) {
      for (const Literal& literal : effect.effects) {
        const int predicate = literal.fact.predicate;
        if (!literal.negated || gained_together.contains(predicate) || is_marker_name(gpredicates[predicate].name))
          continue;
        if (std::optional<CandidateGroup> group = exchange_group(cell, literal.fact))
          groups.push_back(std::move(*group));
      }
    }
  }
  return groups;
}

}  // namespace

void calc_invariants() {
  accompanyGroup.clear();
  std::vector<const Operator*> valid_operators;
  BalanceMap map;
  for (const Operator& op : goperators) {
    if (is_marker_name(op.name)) continue;
    valid_operators.push_back(&op);
    enter_operator(op, map);
  }

  std::vector<CandidateGroup> groups;
  for (const BalanceRow& row : map.rows) add_balanced_groups(row, groups);

  GroupRefiner refiner(valid_operators);
  for (const BalanceRow& row : map.rows) {
    std::vector<CandidateGroup> repaired = repair_unbalance_invariants(row, map);
    refiner.refine_invariant_group(repaired);
    append(groups, repaired);
  }
  refiner.refine_invariant_group(groups);

  for (const CandidateGroup& candidate : groups) {
    InvariantGroup& group = invariantGroup.emplace_back();
    group.type = candidate.type;
    for (const CandidateElement& element : candidate.elements)
      group.elements.push_back({element.arg_pos, *element.atom});
  }
}

}  // namespace korvex
