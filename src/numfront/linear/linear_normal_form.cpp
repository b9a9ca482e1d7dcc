/*
 * Runs the conversion to linear normal form and holds its last two steps, all on the global task.
 * The order of the steps matters: sums must exist before subtractions are translated, and merging
 * compares only added terms and lets twins offset each other. Artificial fluents come after the
 * merging, which still has to add up single terms. Costs come last and use the constants that
 * remain beside those fluents.
 */
#include "numfront/linear/linear_normal_form.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <map>

#include "support/fatal.h"
#include "support/options.h"

namespace korvex {
namespace {

constexpr int dis_MAX_LNF_F = 25;
constexpr int dis_MAX_LNF_EFFS = 50;

// A sum's terms in ascending order, with the bits of each coefficient, so that even a NaN is ordered.
using SumKey = std::vector<std::pair<int, std::uint32_t>>;

// The constant stays outside the fluent: 2 f + 3 g + 5 becomes A + 5, and a later 3 g + 2 f - 1
// becomes A - 1 with the same A.
void replace_with_artificial_fluent(LinearSum& sum, std::map<SumKey, int>& known_sums) {
  std::vector<LinearTerm>& terms = sum.positive;
  if (terms.empty() || (terms.size() == 1 && terms.front().c == 1)) return;

  SumKey key;
  for (const LinearTerm& term : terms) key.emplace_back(term.fl, std::bit_cast<std::uint32_t>(term.c));
  std::ranges::sort(key);
  const auto [entry, is_new] = known_sums.try_emplace(std::move(key));
  if (is_new) {
    entry->second = add_relevant_fluent({.function = kNoFunction}, "");
    // The new fluent is the last one, and its definition is stored before `terms` is overwritten
    // below.
    dis_grelevant_fluents_lnf.back() = terms;
  }
  terms = {{entry->second, 1}};
}

// An effect costs what its constants add to the metric's positive terms.
void dis_setup_effect_costs() {
  dis_gtt = metric_coefficient(kTotalTimeFluent);
  if (dis_glnf_metric.positive.empty()) return;

  std::vector<float> weight(dis_grelevant_fluents.size());
  for (const LinearTerm& term : dis_glnf_metric.positive) {
    if (term.fl == kTotalTimeFluent) continue;
    // All metric fluents are checked before any cost is added, so this exit leaves every effect's
    // cost as it was.
    if (!dis_ginitial_state.f_D[term.fl]) {
      if (dis_gcmd_line.display_info) {
        std::printf("\nwarning: metric undefined initially. replaced with plan length (no assigners allowed anyway).");
      }
      return;
    }
    weight[term.fl] = term.c;
  }

  for (dis_Action& action : dis_gactions) {
    for (dis_ActionEffect& effect : action.effects) {
      // With the metric 2 f, an effect that increases f by 3 costs 6. Fluents outside the metric
      // weigh 0.
      for (const LinearEffect& change : effect.lnf_effects) effect.cost += change.rh.c * weight[change.fl];
    }
  }
  dis_goptimization_established = true;
}

}  // namespace

// The 25th term still fits and the 26th ends the run. The metric's terms are added without this
// check.
void append_term(std::vector<LinearTerm>& terms, LinearTerm term) {
  if (size_of(terms) == dis_MAX_LNF_F) fail("\n\nincrease dis_MAX_LNF_F! currently %d\n\n", dis_MAX_LNF_F);
  terms.push_back(term);
}

void append_effect(std::vector<LinearEffect>& effects, LinearEffect effect) {
  if (size_of(effects) == dis_MAX_LNF_EFFS) fail("\n\nincrease dis_MAX_LNF_EFFS! currently %d\n\n", dis_MAX_LNF_EFFS);
  effects.push_back(std::move(effect));
}

void dis_introduce_artificial_fluents() {
  std::map<SumKey, int> known_sums;
  const auto replace_in = [&](NumericConditions& conditions) {
    for (LinearComparison& comparison : conditions.lnf) replace_with_artificial_fluent(comparison.lh, known_sums);
  };

  replace_in(dis_gnumeric_goal);
  for (dis_Action& action : dis_gactions) {
    replace_in(action.numeric_preconds);
    for (dis_ActionEffect& effect : action.effects) {
      replace_in(effect.numeric_conditions);
      for (LinearEffect& change : effect.lnf_effects) replace_with_artificial_fluent(change.rh, known_sums);
    }
  }
  // The new fluents start out undefined, with value 0; the resize keeps both lists as long as the
  // fluent table.
  dis_ginitial_state.f_D.resize(dis_grelevant_fluents.size());
  dis_ginitial_state.f_V.resize(dis_grelevant_fluents.size());
}

bool dis_transform_to_LNF() {
  if (!dis_is_linear_task()) return false;
  dis_normalize_expressions();
  dis_translate_subtractions();
  if (merges_effects()) dis_summarize_effects();
  dis_introduce_artificial_fluents();
  dis_setup_effect_costs();
  return true;
}

}  // namespace korvex
