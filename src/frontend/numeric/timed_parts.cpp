#include "frontend/numeric/timed_parts.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "frontend/reduction.h"
#include "pddl/grounding/expression.h"
#include "support/brel.h"

namespace korvex {
namespace {

constexpr int kNoFact = -1;
constexpr int kTraceLookups = 5;

// One literal, comparison or numeric effect of an operator.
struct Part {
  const PlNode* node = nullptr;
  Fact atom = {.predicate = kNoPredicate};  // of a literal, unless that is an equality
};

// The same in one ground action. A literal names the fact that is true where the literal holds,
// which for a negation is a twin, and the fact that is false there.
struct GroundPart {
  const PlNode* node = nullptr;
  int true_fact = kNoFact;
  int false_fact = kNoFact;

  bool is_at(Timing timing) const { return node->timing == timing; }
};

Part coded_part(const PlNode& node, const PlOperator& op) {
  Part part{&node};
  if (!is_literal(node)) return part;
  const TokenList& atom = (node.is(Connective::Not) ? node.son() : node).atom;
  part.atom.predicate = position_in_predicates_table(atom.front());
  for (int i = 1; i < size_of(atom) && i <= kMaxArity; ++i) {
    const int place = parameter_place(op, atom[i]);
    part.atom.args[i - 1] = place != -1 ? encode_variable(place) : position_in_constants_table(atom[i]);
  }
  return part;
}

// Names are looked up once for all the actions of an operator.
const std::vector<Part>& parts_of(const PlNode& formula, const PlOperator& op) {
  static std::unordered_map<const PlNode*, std::vector<Part>> known;
  const auto [place, is_new] = known.try_emplace(&formula);
  if (is_new) {
    for (const PlNode* node : conjuncts_of(formula)) place->second.push_back(coded_part(*node, op));
  }
  return place->second;
}

GroundPart ground_part(const Part& part, Binding args) {
  GroundPart ground{part.node};
  if (part.atom.predicate == kNoPredicate) return ground;
  Fact fact = instantiated(part.atom, args);
  ground.true_fact = find_relevant_fact(fact);
  fact.predicate = gpredicates[fact.predicate].twin;
  if (fact.predicate != kNoPredicate) ground.false_fact = find_relevant_fact(fact);
  if (part.node->is(Connective::Not)) std::swap(ground.true_fact, ground.false_fact);
  return ground;
}

// Empty when the formula says nothing that the grounding has not already put in its place.
std::vector<GroundPart> ground_parts(const PlNode& formula, const ActionScope& action) {
  const std::vector<Part>& parts = parts_of(formula, *action.op);
  std::vector<GroundPart> ground;
  const auto is_plain = [](const Part& part) { return part.node->timing == Timing::None && !is_numeric(*part.node); };
  if (std::ranges::all_of(parts, is_plain)) return ground;
  ground.reserve(parts.size());
  for (const Part& part : parts) ground.push_back(ground_part(part, action.args));
  return ground;
}

// The last entry takes the place of the one that goes.
void remove_fact(std::vector<int>& list, int fact) {
  const auto found = std::ranges::find(list, fact);
  if (found == list.end()) return;
  *found = list.back();
  list.pop_back();
}

// Grounding has dropped the facts that never change, so an action's list may lack one that it names.
bool is_listed(const std::vector<int>& list, int fact) {
  const bool found = fact != kNoFact && contains(list, fact);
  if (!found && traces_at(kTraceLookups)) std::printf("\n\nget_fct_pos_from_plnode: Fact not found: ");
  return found;
}

// `side` chooses between what the part adds and what it deletes.
void move_to_start(const GroundPart& part, int GroundPart::*side, const std::vector<GroundPart>& all,
                   std::vector<int>& at_end, std::vector<int>& at_start) {
  const int fact = part.*side;
  const bool is_twin = part.node->is(Connective::Not) == (side == &GroundPart::true_fact);
  if ((is_twin && fact == kNoFact) || !is_listed(at_end, fact)) return;
  push_unique(at_start, fact);
  const auto repeats_at_end = [&](const GroundPart& other) {
    return other.*side == fact && !other.is_at(Timing::AtStart);
  };
  if (std::ranges::none_of(all, repeats_at_end)) remove_fact(at_end, fact);
}

std::vector<int>& conditions_at(EfConn& effect, Timing timing) {
  if (timing == Timing::OverAll) return effect.special.pcs_overall;
  return timing == Timing::AtEnd ? effect.special.pcs_end : effect.pcs_start;
}

bool is_after_start(const GroundPart& part) { return part.is_at(Timing::OverAll) || part.is_at(Timing::AtEnd); }

}  // namespace

void add_effects_to_comp_vars(EfConn& effect, const ActionScope& action) {
  const std::vector<GroundPart> parts = ground_parts(action.op->effects, action);
  for (const GroundPart& part : parts) {
    const bool at_start = part.is_at(Timing::AtStart);
    effect.has_special |= at_start;
    if (is_numeric(*part.node)) {
      const int var = index_in_cvars_of_expression(*part.node, action);
      (at_start ? effect.special.adds_start : effect.adds_end).push_back(-var);
    } else if (at_start) {
      move_to_start(part, &GroundPart::true_fact, parts, effect.adds_end, effect.special.adds_start);
      move_to_start(part, &GroundPart::false_fact, parts, effect.dels_end, effect.special.dels_start);
    }
  }
}

void add_preconds_to_comp_vars(EfConn& effect, const ActionScope& action) {
  const std::vector<GroundPart> parts = ground_parts(action.op->preconds, action);
  const std::vector<int> needed = effect.pcs_start;
  for (const GroundPart& part : parts) {
    std::vector<int>& conditions = conditions_at(effect, part.node->timing);
    effect.has_special |= is_after_start(part);
    if (is_numeric(*part.node)) {
      push_unique(conditions, -index_in_cvars_of_expression(*part.node, action));
    } else if (is_after_start(part) && is_listed(needed, part.true_fact)) {
      push_unique(conditions, part.true_fact);
      const auto repeats_at_start = [&](const GroundPart& other) {
        return other.true_fact == part.true_fact && !is_after_start(other);
      };
      if (std::ranges::none_of(parts, repeats_at_start)) remove_fact(effect.pcs_start, part.true_fact);
    } else if (part.is_at(Timing::OverAll) && traces_at(kTraceLookups)) {
      std::printf("\n\n3 fact generated by plnode wasn't found among the effects\n\n");
    }
  }
}

}  // namespace korvex
