/*
 * Thins out and enlarges candidate invariant groups: it drops those covered by others, lets pairs
 * give an element to groups they overlap with, and keeps only groups whose elements exclude each
 * other pair by pair. The constructor first indexes which effects add and delete each predicate,
 * and `is_mutex` answers from that index and the initial state. A failed merge into a pair can
 * leave a by-product, an entry in `accompanyGroup` for the two predicates.
 */
#include "numsearch/analysis/group_refinement.h"

#include <algorithm>

#include "numsearch/analysis/accompany_groups.h"
#include "pddl/grounding/initial_state.h"

namespace korvex {
namespace {

std::uint64_t pair_of_predicates(const CandidateElement& one, const CandidateElement& other) {
  // Sorting makes the key the same for both orders: with 10 predicates, 3 and 7 give 73 either
  // way.
  const auto [low, high] = std::minmax(one.predicate, other.predicate);
  return static_cast<std::uint64_t>(high) * gpredicates.size() + low;
}

bool share_an_entry(const std::vector<int>& ascending, const std::vector<int>& other) {
  // The shorter list is looked up in the longer. As the two can change roles, both must ascend.
  if (other.size() > ascending.size()) return share_an_entry(other, ascending);
  return std::ranges::any_of(other, [&](int entry) { return std::ranges::binary_search(ascending, entry); });
}

bool holds_initially(const CandidateElement& element) {
  return is_ground(*element.atom) && initially_true(*element.atom);
}

// By element key, the groups that have the element.
using Holders = std::unordered_map<int, std::vector<int>>;

Holders index_by_element(const std::vector<CandidateGroup>& groups) {
  Holders holders;
  for (int group = 0; group < size_of(groups); ++group) {
    for (const CandidateElement& element : groups[group].elements) holders[element.key()].push_back(group);
  }
  return holders;
}

void erase_marked(std::vector<CandidateGroup>& groups, const std::vector<bool>& marked) {
  std::vector<CandidateGroup> kept;
  for (int group = 0; group < size_of(groups); ++group) {
    if (!marked[group]) kept.push_back(std::move(groups[group]));
  }
  groups = std::move(kept);
}

bool is_sub_invariant(const CandidateGroup& part, const CandidateGroup& whole) {
  return part.elements.size() <= whole.elements.size() && (part.type == kAllObjectsType || part.type == whole.type) &&
         std::ranges::all_of(part.elements,
                             [&](const CandidateElement& element) { return contains(whole.elements, element); });
}

// Of equal groups the last one stays.
void remove_subsets(std::vector<CandidateGroup>& groups) {
  Holders holders = index_by_element(groups);
  std::vector<bool> marked(groups.size());
  for (int part = 0; part < size_of(groups); ++part) {
    // A group that contains this one holds each of its elements, the rarest included, so the
    // groups with that element are the only ones to try. The minimum requires that no group is
    // empty.
    const CandidateElement rarest = std::ranges::min(
        groups[part].elements, {}, [&](const CandidateElement& element) { return holders[element.key()].size(); });
    const std::vector<int>& wholes = holders[rarest.key()];
    marked[part] = std::any_of(wholes.rbegin(), wholes.rend(), [&](int whole) {
      // A marked group no longer counts as a whole; otherwise two equal groups would remove each
      // other.
      return whole != part && !marked[whole] && is_sub_invariant(groups[part], groups[whole]);
    });
  }
  erase_marked(groups, marked);
}

}  // namespace

GroupRefiner::GroupRefiner(std::span<const Operator* const> operators)
    : adders_(gpredicates.size()), deleters_(gpredicates.size()) {
  // Numbers effects, not operators, through the whole span. It only grows, so the lists ascend as
  // `share_an_entry` requires.
  int number = 0;
  for (const Operator* op : operators) {
    for (const Effect& effect : op->effects) {
      for (const Literal& literal : effect.effects) {
        (literal.negated ? deleters_ : adders_)[literal.fact.predicate].push_back(number);
      }
      ++number;
    }
  }
}

bool GroupRefiner::is_mutex(const CandidateElement& one, const CandidateElement& other) {
  // The answer for two predicates is worked out once, for both orders, and ignores arguments. The
  // initial state is a matter of the atoms themselves, so that part is not kept.
  const auto [together, is_new] = change_together_.try_emplace(pair_of_predicates(one, other));
  if (is_new) {
    together->second = share_an_entry(adders_[one.predicate], adders_[other.predicate]) ||
                       share_an_entry(deleters_[one.predicate], deleters_[other.predicate]);
  }
  return !together->second && !(holds_initially(one) && holds_initially(other));
}

bool GroupRefiner::are_pairwise_mutex(const CandidateGroup& group) {
  for (int later = 1; later < size_of(group.elements); ++later) {
    for (int earlier = 0; earlier < later; ++earlier) {
      if (!is_mutex(group.elements[earlier], group.elements[later])) return false;
    }
  }
  return true;
}

void GroupRefiner::record_accompany_pair(const CandidateElement& master, const CandidateElement& slave) {
  // A pair counts as known in either order, so the roles of the first call stay.
  if (master.predicate == slave.predicate || !accompany_pairs_.insert(pair_of_predicates(master, slave)).second) return;
  AccompanyGroup& pair = accompanyGroup.emplace_back();
  pair.master_atom = *master.atom;
  pair.slave_atom = *slave.atom;
}

// When the receiver has one of the donor's two elements, it takes the other if that excludes any
// further element of it.
bool GroupRefiner::merge_invariant_element(const CandidateGroup& donor, CandidateGroup& receiver) {
  const bool has_first = contains(receiver.elements, donor.elements.front());
  if (has_first == contains(receiver.elements, donor.elements.back())) return false;
  const CandidateElement& shared = has_first ? donor.elements.front() : donor.elements.back();
  const CandidateElement& offered = has_first ? donor.elements.back() : donor.elements.front();

  for (const CandidateElement& element : receiver.elements) {
    if (element == shared) continue;
    // One excluded element is enough here, so the grown group may still hold two that do not
    // exclude each other; `refine_invariant_group` drops such groups later. The return must follow
    // the push, which can move the elements under the loop.
    if (is_mutex(offered, element)) {
      receiver.elements.push_back(offered);
      return true;
    }
    if (receiver.elements.size() == 2) record_accompany_pair(offered, element);
  }
  return false;
}

// Only groups of two elements give one away. Those that did are removed at the end, and can still
// receive until then.
void GroupRefiner::merge_groups(std::vector<CandidateGroup>& groups) {
  Holders holders = index_by_element(groups);
  std::vector<bool> has_given(groups.size());
  for (int donor = 0; donor < size_of(groups); ++donor) {
    if (groups[donor].elements.size() != 2) continue;
    std::vector<int> receivers;
    for (const CandidateElement& element : groups[donor].elements) append(receivers, holders[element.key()]);
    std::ranges::sort(receivers);

    // A group that is listed twice has both elements, like the donor itself, and takes nothing.
    for (const int receiver : receivers) {
      if (!merge_invariant_element(groups[donor], groups[receiver])) continue;
      has_given[donor] = true;
      // Later donors find the receiver by its new element too. Once {b, c} has taken a from {a,
      // b}, it has three elements and gives nothing away itself.
      holders[groups[receiver].elements.back().key()].push_back(receiver);
    }
  }
  erase_marked(groups, has_given);
}

void GroupRefiner::refine_invariant_group(std::vector<CandidateGroup>& groups) {
  remove_subsets(groups);
  merge_groups(groups);
  remove_subsets(groups);
  std::erase_if(groups, [&](const CandidateGroup& group) { return !are_pairwise_mutex(group); });
  remove_subsets(groups);
}

}  // namespace korvex
