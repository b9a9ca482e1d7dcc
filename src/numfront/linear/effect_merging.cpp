// Leaves an action one effect for each condition, and that effect one change for each fluent.
#include <algorithm>
#include <map>
#include <utility>

#include "numfront/linear/linear_normal_form.h"
#include "support/number_set.h"

namespace korvex {
namespace {

// Ignores the order of the terms but compares the numbers exactly. The subtracted terms need no
// look, because `dis_translate_subtractions` has run by now.
bool dis_same_lnfs(const LinearSum& one, const LinearSum& other) {
  return one.c == other.c && std::ranges::is_permutation(one.positive, other.positive);
}

bool same_comparisons(const NumericConditions& one, const NumericConditions& other) {
  return std::ranges::is_permutation(one.lnf, other.lnf, [](const LinearComparison& a, const LinearComparison& b) {
    return a.comp == b.comp && a.rh == b.rh && dis_same_lnfs(a.lh, b.lh);
  });
}

// A fluent and its twin offset each other.
void merge_term(std::vector<LinearTerm>& terms, LinearTerm term) {
  if (const auto same = std::ranges::find(terms, term.fl, &LinearTerm::fl); same != terms.end()) {
    same->c += term.c;
    return;
  }
  // With a twin T of f, 2 T plus 5 f gives 2 - 5 = -3, so the entry turns into 3 f. Equal amounts
  // cancel, and the entry goes.
  const auto twin = std::ranges::find(terms, lminus_fluent[term.fl], &LinearTerm::fl);
  if (twin == terms.end()) {
    append_term(terms, term);
    return;
  }
  twin->c -= term.c;
  if (twin->c < 0) *twin = {term.fl, -twin->c};
  if (twin->c == 0) terms.erase(twin);
}

void dis_merge_lnfs(LinearSum& target, const LinearSum& source) {
  for (const LinearTerm& term : source.positive) merge_term(target.positive, term);
  target.c += source.c;
}

// False when the change contradicts one that is there.
bool merge_change(std::vector<LinearEffect>& changes, LinearEffect change) {
  const auto known = std::ranges::find(changes, change.fl, &LinearEffect::fl);
  if (known == changes.end()) {
    append_effect(changes, std::move(change));
    return true;
  }
  // An assignment and an increase of one fluent cannot be combined, and two assignments agree only
  // on equal sums. Increases add up: 2 + g and 3 + g become 5 + 2 g.
  if (known->neft != change.neft) return false;
  if (change.neft == NumericEffectKind::Assign) return dis_same_lnfs(known->rh, change.rh);
  dis_merge_lnfs(known->rh, change.rh);
  return true;
}

// After the first contradiction the remaining changes are skipped and the list is emptied, so an
// effect that comes out illegal changes no fluent.
void merge_changes(dis_ActionEffect& target, std::vector<LinearEffect> changes) {
  for (LinearEffect& change : changes) {
    if (!target.illegal && !merge_change(target.lnf_effects, std::move(change))) target.illegal = true;
  }
  if (target.illegal) target.lnf_effects.clear();
}

// Most of the work is skipped unless some fluent is changed twice. The set is static and cleared
// on entry, so calls must not overlap.
void merge_own_changes(dis_ActionEffect& effect) {
  static NumberSet changed;
  changed.clear();
  const auto is_repeat = [](const LinearEffect& change) { return !changed.insert(change.fl); };
  // The list is taken out first, so that the changes are entered again one by one into an empty
  // one.
  if (std::ranges::any_of(effect.lnf_effects, is_repeat)) merge_changes(effect, std::exchange(effect.lnf_effects, {}));
}

// Needs equal numeric conditions on both sides, since those of the source are dropped. Costs are
// not summed here because `dis_setup_effect_costs` adds them after the merging.
void dis_merge_effects(dis_ActionEffect& target, dis_ActionEffect source) {
  target.illegal |= source.illegal;
  append(target.facts.conditions, source.facts.conditions);  // the same facts, maybe at other moments
  append(target.facts.adds, source.facts.adds);
  append(target.facts.dels, source.facts.dels);
  append(target.fluent_uses, source.fluent_uses);
  merge_changes(target, std::move(source.lnf_effects));
}

// Sorted and without repeats, so that it can serve as a map key: conditions on facts 5, 3, 5 give
// 3, 5.
std::vector<int> condition_set(const dis_ActionEffect& effect) {
  std::vector<int> facts;
  for (const GroundLiteral& condition : effect.facts.conditions) facts.push_back(condition.fact);
  std::ranges::sort(facts);
  facts.erase(std::unique(facts.begin(), facts.end()), facts.end());
  return facts;
}

void summarize(dis_Action& action) {
  if (action.effects.size() == 1) return merge_own_changes(action.effects.front());

  std::vector<dis_ActionEffect> merged;
  // Holds indices into `merged` rather than pointers, which would break when that vector grows.
  std::map<std::vector<int>, std::vector<int>> places_by_facts;
  for (dis_ActionEffect& effect : action.effects) {
    std::vector<int>& places = places_by_facts[condition_set(effect)];
    const auto same = std::ranges::find_if(places, [&](int place) {
      // Only effects whose origin is 0 on both sides are merged; the others keep a place of their
      // own.
      return effect.origin == 0 && merged[place].origin == 0 &&
             same_comparisons(merged[place].numeric_conditions, effect.numeric_conditions);
    });
    if (same != places.end()) {
      dis_merge_effects(merged[*same], std::move(effect));
    } else {
      places.push_back(size_of(merged));
      // The first effect of a group may repeat a fluent within itself. Later ones need no such
      // step, as `merge_change` takes their changes singly.
      merge_own_changes(merged.emplace_back(std::move(effect)));
    }
  }
  action.effects = std::move(merged);
}

}  // namespace

void dis_summarize_effects() {
  for (dis_Action& action : dis_gactions) summarize(action);
}

}  // namespace korvex
