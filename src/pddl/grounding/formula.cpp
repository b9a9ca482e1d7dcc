#include "pddl/grounding/formula.h"

#include <algorithm>
#include <ranges>

#include "pddl/grounding/absorption.h"
#include "pddl/grounding/atom_table.h"
#include "pddl/grounding/initial_state.h"
#include "support/bit_rows.h"
#include "support/containers.h"

namespace korvex {
namespace {

bool is_quantifier(const WffNode& wff) { return wff.is(Connective::All) || wff.is(Connective::Ex); }

WffNode node_over(Connective connective, WffNode son) {
  WffNode node{.connective = connective};
  node.sons.push_back(std::move(son));
  return node;
}

WffNode comparison_wff(Comparison comparison, Moments when) {
  return {.connective = Connective::Comp,
          .when = when,
          .comparison = std::make_shared<const Comparison>(std::move(comparison))};
}

void replace_by_son(WffNode& wff) {
  WffNode son = std::move(wff.sons.front());
  wff = std::move(son);
}

WffNode simplified(const WffNode& wff, Binding binding, Order order) {
  switch (wff.connective) {
    case Connective::Atom: {
      const Fact fact = instantiated(wff.fact, binding);
      if (!possibly_negative(fact)) return truth_node(true);
      if (!possibly_positive(fact)) return truth_node(false);
      return {.connective = Connective::Atom, .when = wff.when, .fact = fact};
    }
    case Connective::Comp: {
      Comparison comparison = instantiate_comparison(*wff.comparison, binding);
      if (const std::optional<bool> truth = decided(comparison)) return truth_node(*truth);
      return comparison_wff(std::move(comparison), wff.when);
    }
    case Connective::Not: {
      WffNode son = simplified(wff.sons.front(), binding, order);
      return is_decided(son) ? truth_node(son.is(Connective::False)) : node_over(Connective::Not, std::move(son));
    }
    case Connective::And:
    case Connective::Or:
      return join(wff.connective, wff.sons, order, [&](const WffNode& son) { return simplified(son, binding, order); });
    case Connective::All:
    case Connective::Ex: {
      WffNode body = simplified(wff.sons.front(), binding, order);
      if (is_decided(body)) return body;
      WffNode quantifier = node_over(wff.connective, std::move(body));
      quantifier.var = wff.var;
      quantifier.var_type = wff.var_type;
      return quantifier;
    }
    default: return wff;
  }
}

void remove_unused_vars_in_wff(WffNode& wff) {
  for (WffNode& son : wff.sons) remove_unused_vars_in_wff(son);
  if (is_quantifier(wff) && !var_used_in_wff(wff.var, wff)) replace_by_son(wff);
}

// Each instance is simplified before the quantifiers inside it are expanded, so a static guard
// keeps nested quantifiers from multiplying out.
void expand_quantifiers_in_wff(WffNode& wff) {
  if (!is_quantifier(wff)) {
    for (WffNode& son : wff.sons) expand_quantifiers_in_wff(son);
    return;
  }
  std::vector<int> binding(wff.var + 1, kUnbound);
  const Connective junction = wff.is(Connective::All) ? Connective::And : Connective::Or;
  wff = join(junction, gtypes[wff.var_type].consts, Order::Reversed, [&](int object) {
    binding[wff.var] = object;
    WffNode instance = instantiate_wff(wff.sons.front(), binding);
    expand_quantifiers_in_wff(instance);
    return instance;
  });
}

WffNode negated_comparison(const WffNode& wff) {
  const auto with = [&](Comparator comp) {
    return comparison_wff({comp, wff.comparison->lh, wff.comparison->rh}, wff.when);
  };
  switch (wff.comparison->comp) {
    case Comparator::Less: return with(Comparator::GreaterEqual);
    case Comparator::LessEqual: return with(Comparator::Greater);
    case Comparator::GreaterEqual: return with(Comparator::Less);
    case Comparator::Greater: return with(Comparator::LessEqual);
    default: return {.connective = Connective::Or, .sons = {with(Comparator::Less), with(Comparator::Greater)}};
  }
}

void NOTs_down_in_wff(WffNode& wff, bool negate) {
  if (!negate && wff.is(Connective::Not) && wff.sons.front().is(Connective::Atom)) return;
  for (; wff.is(Connective::Not); negate = !negate) replace_by_son(wff);
  if (is_junction(wff)) {
    if (negate) wff.connective = wff.is(Connective::And) ? Connective::Or : Connective::And;
    for (WffNode& son : wff.sons) NOTs_down_in_wff(son, negate);
  } else if (negate) {
    wff = wff.is(Connective::Comp) ? negated_comparison(wff) : node_over(Connective::Not, std::move(wff));
  }
}

// Sons with the connective of their father give way to their own sons.
void merge_next_step(WffNode& wff) {
  const auto is_alike = [&](const WffNode& son) { return son.is(wff.connective); };
  if (!is_junction(wff) || std::ranges::none_of(wff.sons, is_alike)) return;
  std::vector<WffNode> sons;
  for (WffNode& son : wff.sons) {
    if (is_alike(son)) {
      std::ranges::move(son.sons, std::back_inserter(sons));
    } else {
      sons.push_back(std::move(son));
    }
  }
  wff.sons = std::move(sons);
}

void merge_ANDs_and_ORs_in_wff(WffNode& wff) {
  for (WffNode& son : wff.sons) merge_ANDs_and_ORs_in_wff(son);
  merge_next_step(wff);
}

// May say so wrongly. It spares most small junctions the search for equal atoms.
bool repeats_a_predicate(const std::vector<WffNode>& members) {
  BitWord seen = 0;
  for (const WffNode& member : members) {
    const WffNode& atom = member.is(Connective::Not) ? member.sons.front() : member;
    if (!atom.is(Connective::Atom)) continue;
    if (seen & mask_of(atom.fact.predicate)) return true;
    seen |= mask_of(atom.fact.predicate);
  }
  return false;
}

// The first of several equal atoms stays, and takes over the moments of the others.
void detect_tautologies_in_wff(WffNode& wff) {
  if (!is_junction(wff)) return;
  std::ranges::for_each(wff.sons, detect_tautologies_in_wff);
  if (!repeats_a_predicate(wff.sons)) return;
  AtomTable atoms;
  std::vector<int> place_of;
  int kept = 0;
  for (int i = 0; i < size_of(wff.sons); ++i) {
    WffNode& son = wff.sons[i];
    if (son.is(Connective::Atom)) {
      const int atom = atoms.insert(son.fact);
      if (atom < size_of(place_of)) {
        wff.sons[place_of[atom]].when |= son.when;
        continue;
      }
      place_of.push_back(kept);
    }
    if (kept != i) wff.sons[kept] = std::move(son);
    ++kept;
  }
  wff.sons.resize(kept);

  // An atom and its negation meet only at a moment that both name: a durative action may need a
  // fact at its start and its absence at its end.
  const auto negates_a_sibling = [&](const WffNode& son) {
    if (!son.is(Connective::Not) || !son.sons.front().is(Connective::Atom)) return false;
    const WffNode& negated = son.sons.front();
    const int atom = atoms.find(negated.fact);
    return atom != AtomTable::kAbsent && (wff.sons[place_of[atom]].when & negated.when) != 0;
  };
  if (std::ranges::any_of(wff.sons, negates_a_sibling)) wff = truth_node(wff.is(Connective::Or));
}

bool has_decided_member(const WffNode& wff) {
  return std::ranges::any_of(wff.sons, [](const WffNode& son) { return is_decided(son) || has_decided_member(son); });
}

WffNode reversed_copy(const WffNode& wff) {
  if (!is_junction(wff)) return wff;
  WffNode copy{.connective = wff.connective};
  for (const WffNode& son : wff.sons | std::views::reverse) copy.sons.push_back(reversed_copy(son));
  return copy;
}

// The conjunctions of `collect_hitting_sets` while they grow. Each is a chain of choices from its
// newest back to the first, so that a son with a single disjunct costs one link for each
// conjunction, and not a copy of it.
class HittingSets {
 public:
  HittingSets() : tips_(1, kRoot), keys_(1) {}

  void add(const WffNode& son) {
    const std::span<const WffNode> disjuncts = disjuncts_of(son);
    if (disjuncts.size() == 1) {
      add_to_each(disjuncts.front());
      return;
    }
    settle_common_keys();
    std::vector<int> first_choices;
    std::vector<std::vector<LiteralKey>> choice_keys;
    for (const WffNode& disjunct : disjuncts) {
      first_choices.push_back(new_choice(disjunct));
      choice_keys.push_back(literal_keys_.of(disjunct));
    }
    std::vector<int> grown;
    std::vector<std::vector<LiteralKey>> grown_keys;
    grown.reserve(tips_.size() * disjuncts.size());
    grown_keys.reserve(grown.capacity());
    for (int set = 0; set < size_of(tips_); ++set) {
      for (int choice = 0; choice < size_of(disjuncts); ++choice) {
        grown.push_back(link(tips_[set], first_choices[choice]));
        std::ranges::set_union(keys_[set], choice_keys[choice], std::back_inserter(grown_keys.emplace_back()));
      }
    }
    tips_ = std::move(grown);
    keys_ = std::move(grown_keys);
    drop_absorbed();
  }

  // Each conjunction holds its choices newest first.
  std::vector<WffNode> conjunctions() {
    settle_common_keys();
    std::vector<WffNode> sets;
    sets.reserve(tips_.size());
    for (const int tip : tips_) {
      WffNode& set = sets.emplace_back(WffNode{.connective = Connective::And});
      for (int at = tip; at != kRoot; at = links_[at].before) set.sons.push_back(choices_[links_[at].choice]);
    }
    return sets;
  }

 private:
  static constexpr int kRoot = -1;

  struct Link {
    int before;  // the link of the previous son's choice, or kRoot
    int choice;  // in `choices_`
  };

  int new_choice(const WffNode& disjunct) {
    choices_.push_back(reversed_copy(disjunct));
    return size_of(choices_) - 1;
  }

  int link(int before, int choice) {
    links_.push_back({before, choice});
    return size_of(links_) - 1;
  }

  // The same literals join every conjunction. Whether one conjunction absorbs another can change
  // only through them, and what it drops would be dropped in the end all the same, so their keys
  // wait for the next son that multiplies.
  void add_to_each(const WffNode& disjunct) {
    const int choice = new_choice(disjunct);
    for (int& tip : tips_) tip = link(tip, choice);
    append(common_keys_, literal_keys_.of(disjunct));
  }

  void settle_common_keys() {
    if (common_keys_.empty()) return;
    sort_unique(common_keys_);
    for (std::vector<LiteralKey>& keys : keys_) {
      std::vector<LiteralKey> joined;
      joined.reserve(keys.size() + common_keys_.size());
      std::ranges::set_union(keys, common_keys_, std::back_inserter(joined));
      keys = std::move(joined);
    }
    common_keys_.clear();
    if (tips_.size() > 1) drop_absorbed();
  }

  void drop_absorbed() {
    const std::vector<int> kept = unabsorbed(keys_);
    if (kept.size() == tips_.size()) return;
    for (int place = 0; place < size_of(kept); ++place) {
      if (kept[place] == place) continue;
      tips_[place] = tips_[kept[place]];
      keys_[place] = std::move(keys_[kept[place]]);
    }
    tips_.resize(kept.size());
    keys_.resize(kept.size());
  }

  LiteralKeys literal_keys_;
  std::vector<WffNode> choices_;
  std::vector<Link> links_;
  std::vector<int> tips_;  // one for each conjunction
  std::vector<std::vector<LiteralKey>> keys_;
  std::vector<LiteralKey> common_keys_;  // of the sons with one disjunct since the last that multiplied
};

// One conjunction for each choice of a disjunct from every son, without those that another one
// absorbs. The last son's choice changes fastest; the list, each conjunction and everything in it
// come out reversed. The choices are made son by son and absorbed at once, so that the conjunctions
// that absorption would drop in the end are never multiplied out.
std::vector<WffNode> collect_hitting_sets(const std::vector<WffNode>& sons) {
  HittingSets sets;
  for (const WffNode& son : sons) sets.add(son);
  std::vector<WffNode> conjunctions = sets.conjunctions();
  std::ranges::reverse(conjunctions);
  return conjunctions;
}

}  // namespace

std::span<const WffNode> conjuncts_of(const WffNode& wff) {
  return wff.is(Connective::And) || wff.is(Connective::True) ? std::span(wff.sons) : std::span(&wff, 1);
}

std::span<const WffNode> disjuncts_of(const WffNode& wff) {
  return wff.is(Connective::Or) || wff.is(Connective::False) ? std::span(wff.sons) : std::span(&wff, 1);
}

bool var_used_in_wff(int variable, const WffNode& wff) {
  if (wff.is(Connective::Atom)) return var_used_in(variable, wff.fact);
  if (wff.is(Connective::Comp)) {
    return var_used_in_exp(variable, wff.comparison->lh) || var_used_in_exp(variable, wff.comparison->rh);
  }
  return std::ranges::any_of(wff.sons, [&](const WffNode& son) { return var_used_in_wff(variable, son); });
}

// In place as far as it can, because an expanded formula may have millions of nodes.
void simplify_wff(WffNode& wff) {
  if (!is_junction(wff)) {
    wff = simplified(wff, {}, Order::Kept);
    return;
  }
  std::ranges::for_each(wff.sons, simplify_wff);
  if (wff.sons.size() > 1 && std::ranges::none_of(wff.sons, is_decided)) return;
  wff = join(wff.connective, wff.sons, Order::Kept, [](WffNode& son) { return std::move(son); });
}

WffNode instantiate_wff(const WffNode& wff, Binding binding) { return simplified(wff, binding, Order::Reversed); }

void cleanup_wff(WffNode& wff) {
  merge_ANDs_and_ORs_in_wff(wff);
  detect_tautologies_in_wff(wff);
  do {
    simplify_wff(wff);
    detect_tautologies_in_wff(wff);
    merge_ANDs_and_ORs_in_wff(wff);
  } while (has_decided_member(wff));
  absorb_disjuncts(wff);
}

void normalize_wff(WffNode& wff) {
  simplify_wff(wff);
  remove_unused_vars_in_wff(wff);
  expand_quantifiers_in_wff(wff);
  NOTs_down_in_wff(wff, false);
  cleanup_wff(wff);
}

void dnf(WffNode& wff) {
  if (!is_junction(wff)) return;
  for (WffNode& son : wff.sons) dnf(son);
  const auto is_disjunction = [](const WffNode& son) { return son.is(Connective::Or); };
  if (wff.is(Connective::And) && std::ranges::any_of(wff.sons, is_disjunction)) {
    wff = {.connective = Connective::Or, .sons = collect_hitting_sets(wff.sons)};
  }
  merge_next_step(wff);
}

bool is_dnf(const WffNode& wff) {
  return std::ranges::all_of(disjuncts_of(wff), [](const WffNode& disjunct) {
    return std::ranges::none_of(conjuncts_of(disjunct), is_junction);
  });
}

}  // namespace korvex
