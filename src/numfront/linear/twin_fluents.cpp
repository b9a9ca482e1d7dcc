// Removes subtraction: "- k * f" becomes "+ k * MINUS-f", and every change of f is mirrored on that twin.
#include <algorithm>
#include <compare>
#include <queue>

#include "numfront/linear/linear_normal_form.h"

namespace korvex {
namespace {

// Where a sum stands in the task. Twins are numbered by the first place that subtracts their
// fluent, in the order of these fields; mirroring can add such a place before the current one.
struct Place {
  // With -1, the goal sorts before action 0, and preconditions sort before effect 0.
  static constexpr int kGoal = -1;
  static constexpr int kPrecondition = -1;

  int action = kGoal;
  int effect = kPrecondition;
  bool is_change = false;
  int index = 0;

  // Compares the fields in the order of their declaration, so reordering them would renumber the
  // twins. Within an effect, conditions come before changes, as false sorts before true.
  auto operator<=>(const Place&) const = default;
};

dis_ActionEffect& effect_at(const Place& place) { return dis_gactions[place.action].effects[place.effect]; }

NumericConditions& conditions_at(const Place& place) {
  // The goal has to be tested first, because its action index of -1 must not reach `dis_gactions`.
  if (place.action == Place::kGoal) return dis_gnumeric_goal;
  if (place.effect == Place::kPrecondition) return dis_gactions[place.action].numeric_preconds;
  return effect_at(place).numeric_conditions;
}

LinearSum& sum_at(const Place& place) {
  return place.is_change ? effect_at(place).lnf_effects[place.index].rh : conditions_at(place).lnf[place.index].lh;
}

// A twin is never subtracted, so the tables are by the task's own fluents.
struct Occurrences {
  std::vector<std::vector<Place>> subtracted_at{dis_grelevant_fluents.size()};
  std::vector<std::vector<Place>> changed_at{dis_grelevant_fluents.size()};
  // `std::greater` puts the smallest place on top.
  std::priority_queue<Place, std::vector<Place>, std::greater<>> subtractions;
};

// A place is listed under each fluent it subtracts, but enters the queue once.
void note_subtractions(const Place& place, Occurrences& occurrences) {
  const std::vector<LinearTerm>& subtracted = sum_at(place).negative;
  for (const LinearTerm& term : subtracted) occurrences.subtracted_at[term.fl].push_back(place);
  if (!subtracted.empty()) occurrences.subtractions.push(place);
}

void note_conditions(Place place, Occurrences& occurrences) {
  for (; place.index < size_of(conditions_at(place).lnf); ++place.index) note_subtractions(place, occurrences);
}

Occurrences find_occurrences() {
  Occurrences occurrences;
  // The default place is the goal's first comparison. The metric is not entered, so a subtraction
  // found only there makes no twin.
  note_conditions({}, occurrences);
  for (int action = 0; action < size_of(dis_gactions); ++action) {
    note_conditions({action}, occurrences);
    for (int effect = 0; effect < size_of(dis_gactions[action].effects); ++effect) {
      note_conditions({action, effect}, occurrences);
      Place place{action, effect, true};
      for (const LinearEffect& change : effect_at(place).lnf_effects) {
        occurrences.changed_at[change.fl].push_back(place);
        note_subtractions(place, occurrences);
        ++place.index;
      }
    }
  }
  return occurrences;
}

int introduce_twin(int fluent) {
  const int twin = add_relevant_fluent({.function = kNoFunction}, "MINUS-" + dis_grelevant_fluents_name[fluent]);
  lminus_fluent[fluent] = twin;
  lminus_fluent[twin] = fluent;
  const bool has_value = dis_ginitial_state.f_D[fluent];
  // The twin's entries must land at its own index, so both lists grow in step with the fluent
  // table. A fluent that starts at 7 gets a twin at -7, and an undefined one gets an undefined
  // twin.
  dis_ginitial_state.f_D.push_back(has_value);
  dis_ginitial_state.f_V.push_back(has_value ? -dis_ginitial_state.f_V[fluent] : 0);
  return twin;
}

// Takes the subtracted term of `fluent` out of a sum and gives the same term over the twin.
std::optional<LinearTerm> take_subtracted(LinearSum& sum, int fluent) {
  const auto term = std::ranges::find(sum.negative, fluent, &LinearTerm::fl);
  if (term == sum.negative.end()) return std::nullopt;
  const LinearTerm over_twin{lminus_fluent[fluent], term->c};
  sum.negative.erase(term);
  return over_twin;
}

void dis_replace_fl_in_nF_with_minus_fl(int fluent, const Occurrences& occurrences) {
  for (const Place& place : occurrences.subtracted_at[fluent]) {
    LinearSum& sum = sum_at(place);
    // The term is still there at each listed place, because a fluent is replaced only once, when
    // its twin is made.
    append_term(sum.positive, take_subtracted(sum, fluent).value());
  }
  if (const auto term = take_subtracted(dis_glnf_metric, fluent)) dis_glnf_metric.positive.push_back(*term);
}

LinearSum negation_of(const LinearSum& sum) {
  LinearSum negation;
  negation.c = -sum.c;
  for (const LinearTerm& term : sum.positive) {
    // Negating 2 + 3 g - h gives -2 - 3 g + h, or -2 + 3 MINUS-g + h if g has a twin. Using the
    // partner here keeps twins out of the subtracted terms.
    if (lminus_fluent[term.fl] == kNoFluent) {
      append_term(negation.negative, term);
    } else {
      append_term(negation.positive, {lminus_fluent[term.fl], term.c});
    }
  }
  for (const LinearTerm& term : sum.negative) append_term(negation.positive, term);
  return negation;
}

void dis_introduce_minus_fl_effects(int fluent, int twin, Occurrences& occurrences) {
  for (Place place : occurrences.changed_at[fluent]) {
    std::vector<LinearEffect>& changes = effect_at(place).lnf_effects;
    // The twin changes in the same way by the negated sum: f += 2 is mirrored as MINUS-f += -2.
    // The negation is complete before the list grows, which may move its elements.
    append_effect(changes, {changes[place.index].neft, twin, negation_of(changes[place.index].rh)});
    place.index = size_of(changes) - 1;
    // The mirrored sum can subtract fluents that have no twin yet, so it joins the queue and may
    // lead to further twins.
    note_subtractions(place, occurrences);
  }
}

}  // namespace

void dis_translate_subtractions() {
  Occurrences occurrences = find_occurrences();
  while (!occurrences.subtractions.empty()) {
    const std::vector<LinearTerm>& subtracted = sum_at(occurrences.subtractions.top()).negative;
    // A place stays on top until nothing is subtracted there; replacements made for other places
    // may have emptied it already. The loop ends because each round gives one of the task's own
    // fluents its twin, and none gets a second.
    if (subtracted.empty()) {
      occurrences.subtractions.pop();
      continue;
    }
    // Copied out, because the replacement erases this term from the list.
    const int fluent = subtracted.front().fl;
    const int twin = introduce_twin(fluent);
    // The twin must be linked by now. Mirroring follows, so that a changed sum which contained the
    // fluent itself is negated in its new form.
    dis_replace_fl_in_nF_with_minus_fl(fluent, occurrences);
    dis_introduce_minus_fl_effects(fluent, twin, occurrences);
  }
}

}  // namespace korvex
