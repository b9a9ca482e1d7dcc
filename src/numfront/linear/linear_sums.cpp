// From expression trees to sums of weighted fluents.
#include <algorithm>
#include <cstdio>

#include "numfront/linear/linear_normal_form.h"
#include "support/fatal.h"
#include "support/options.h"

namespace korvex {
namespace {

constexpr int dis_MAX_LNF_dis_COMPS = 100;
constexpr int kMaxCollectedFluents = 2000;

// Constant parts are folded by now, so a constant factor is a number node.
bool dis_is_linear_expression(const ExpNode& exp) {
  // 2 * x passes and x * y does not. A product of two numbers would pass as well.
  if (exp.kind == ExpKind::Times && !exp.sons.front().is_number() && !exp.sons.back().is_number()) return false;
  if (exp.kind == ExpKind::Divide && !exp.sons.back().is_number()) return false;
  return std::ranges::all_of(exp.sons, dis_is_linear_expression);
}

bool are_linear(const NumericConditions& conditions) {
  return std::ranges::all_of(conditions.stated, [](const Comparison& comparison) {
    return dis_is_linear_expression(comparison.lh) && dis_is_linear_expression(comparison.rh);
  });
}

// Scaling multiplies the fluent's own value, which a constant plus weighted fluents cannot
// express.
bool is_linear_change(const FluentChange<ExpNode>& change) {
  return change.neft != NumericEffectKind::ScaleUp && change.neft != NumericEffectKind::ScaleDown &&
         dis_is_linear_expression(change.rh);
}

bool is_linear_action(const dis_Action& action) {
  return are_linear(action.numeric_preconds) && std::ranges::all_of(action.effects, [](const dis_ActionEffect& effect) {
           return are_linear(effect.numeric_conditions) &&
                  std::ranges::all_of(effect.numeric_effects, is_linear_change);
         });
}

// Warns of the first such division in a linear expression.
bool divides_by_zero(const ExpNode& exp) {
  // Reads the divisor's value directly, which relies on `dis_is_linear_task` having admitted only
  // number nodes as divisors.
  if (exp.kind == ExpKind::Divide && exp.sons.back().value == 0) {
    std::printf("\nwarning: division by zero.");
    return true;
  }
  return std::ranges::any_of(exp.sons, divides_by_zero);
}

bool divide_by_zero(const NumericConditions& conditions) {
  return std::ranges::any_of(conditions.stated, [](const Comparison& comparison) {
    return divides_by_zero(comparison.lh) || divides_by_zero(comparison.rh);
  });
}

// An action without a name is reported as REACH-GOAL; the names of its objects follow in the order
// of its parameters.
void warn_of_division(const char* place, const dis_Action& action, const char* consequence) {
  if (!dis_gcmd_line.display_info) return;
  std::string name(action.name.empty() ? "REACH-GOAL" : action.name);
  for (const int object : action.name_inst_table) name.append(" ").append(gconstants[object]);
  std::printf("\nwarning: division by zero in %s of %s. %s.", place, name.c_str(), consequence);
}

// Signed terms in the order in which their fluents first occur. The constant is rounded to float
// only once it is complete.
struct CollectedSum {
  std::vector<LinearTerm> terms;
  double c = 0;
};

// Keeps one term for each fluent. The order of first occurrence matters beyond this sum, because
// `dis_translate_subtractions` makes its twins in the order of the subtracted terms.
void collect_term(int fluent, double factor, CollectedSum& sum) {
  const auto known = std::ranges::find(sum.terms, fluent, &LinearTerm::fl);
  if (known != sum.terms.end()) {
    // Unlike the constant, a coefficient is rounded to float after each addition.
    known->c += factor;
    return;
  }
  if (size_of(sum.terms) == kMaxCollectedFluents) fail("\n\nincrease 2000! currently %d\n\n", kMaxCollectedFluents);
  sum.terms.push_back({fluent, static_cast<float>(factor)});
}

// Adds `factor` times `exp`. Factors are multiplied from the outside in, and x / k counts as
// (1 / k) * x: the order of rounding shows in the last digits of a coefficient.
void dis_collect_normalized_locals(const ExpNode& exp, double factor, CollectedSum& sum) {
  if (exp.is_number()) {
    sum.c += factor * exp.value;
  } else if (exp.kind == ExpKind::FunctionHead) {
    collect_term(fluent_of_head(exp), factor, sum);
  } else if (const ExpNode& left = exp.sons.front(), &right = exp.sons.back(); exp.kind == ExpKind::UnaryMinus) {
    dis_collect_normalized_locals(left, -factor, sum);
  } else if (exp.kind == ExpKind::Divide) {
    dis_collect_normalized_locals(left, factor * (1 / right.value), sum);
  } else if (exp.kind == ExpKind::Times) {
    // One side is a number in a linear product. If both are, the right one is the factor and the
    // left one ends up in the constant.
    const ExpNode& number = right.is_number() ? right : left;
    dis_collect_normalized_locals(right.is_number() ? left : right, factor * number.value, sum);
  } else {
    dis_collect_normalized_locals(left, factor, sum);
    // The sign travels inward with the factor, so in a - (b - c) the last term arrives with factor
    // 1.
    dis_collect_normalized_locals(right, exp.kind == ExpKind::Minus ? -factor : factor, sum);
  }
}

enum class SumOf { Task, Metric };

// Both sides hold positive coefficients: 3 x - 2 y + 1 gives 3 x as positive, 2 y as negative and
// the constant 1. Terms that cancelled to 0 are left out.
LinearSum split_by_sign(const CollectedSum& collected, SumOf owner) {
  LinearSum sum;
  sum.c = static_cast<float>(collected.c);
  for (const auto& [fluent, c] : collected.terms) {
    if (c == 0) continue;
    std::vector<LinearTerm>& side = c > 0 ? sum.positive : sum.negative;
    const LinearTerm term{fluent, c > 0 ? c : -c};
    // The metric is the one sum that may contain total-time, and its length is not limited by
    // `append_term`.
    if (owner == SumOf::Metric) {
      side.push_back(term);
    } else if (fluent == kTotalTimeFluent) {
      fail("\n\ntotal-time may be used in the metric only. check input files\n");
    } else {
      append_term(side, term);
    }
  }
  return sum;
}

LinearSum sum_of(const ExpNode& exp, double sign, SumOf owner) {
  CollectedSum collected;
  dis_collect_normalized_locals(exp, sign, collected);
  return split_by_sign(collected, owner);
}

// Enters "greater - lesser comp 0". When its fluents cancel it is decided instead: false if it fails.
bool append_bound(const ExpNode& greater, Comparator comp, const ExpNode& lesser, std::vector<LinearComparison>& lnf) {
  CollectedSum difference;
  dis_collect_normalized_locals(greater, 1, difference);
  dis_collect_normalized_locals(lesser, -1, difference);
  // The constant moves to the right with its sign turned. For x + 3 >= 2 y + 5 the difference has
  // the constant 3 - 5 = -2, so the bound reads x - 2 y >= 2.
  LinearComparison bound{comp, split_by_sign(difference, SumOf::Task), static_cast<float>(-difference.c)};
  bound.lh.c = 0;
  // For x + 3 > x + 1 nothing but the constant 2 is left, and 0 > -2 decides it. Such a comparison
  // adds no bound, and the test uses the unrounded constant.
  if (bound.lh.positive.empty() && bound.lh.negative.empty())
    return dis_number_comparison_holds(comp, 0, -difference.c);

  if (size_of(lnf) == dis_MAX_LNF_dis_COMPS) {
    fail("\n\nincrease dis_MAX_LNF_dis_COMPS! currently %d\n\n", dis_MAX_LNF_dis_COMPS);
  }
  lnf.push_back(std::move(bound));
  return true;
}

bool append_bounds(const Comparison& comparison, std::vector<LinearComparison>& lnf) {
  const auto& [comp, lh, rh] = comparison;
  // Upper bounds swap sides: a < b becomes b - a > 0. An equation needs both directions, so x = 4
  // gives -x >= -4 and x >= 4.
  switch (comp) {
    case Comparator::Less: return append_bound(rh, Comparator::Greater, lh, lnf);
    case Comparator::LessEqual: return append_bound(rh, Comparator::GreaterEqual, lh, lnf);
    case Comparator::Equal:
      return append_bound(rh, Comparator::GreaterEqual, lh, lnf) && append_bound(lh, Comparator::GreaterEqual, rh, lnf);
    default: return append_bound(lh, comp, rh, lnf);
  }
}

// False when the conditions can never hold.
bool normalize_conditions(NumericConditions& conditions) {
  for (const Comparison& comparison : conditions.stated) {
    // On failure the list stays half converted. That does no harm to the callers here, which then
    // drop the effect or the action, or end the run over the goal.
    if (!append_bounds(comparison, conditions.lnf)) return false;
  }
  release(conditions.stated);
  return true;
}

void normalize_changes(const dis_Action& action, dis_ActionEffect& effect) {
  if (std::ranges::any_of(effect.numeric_effects, divides_by_zero, &FluentChange<ExpNode>::rh)) {
    warn_of_division("effect rh", action, "marking effect as illegal");
    // The effect itself stays in the action, marked and without numeric changes. Division by zero
    // in a condition instead removes the whole action.
    effect.illegal = true;
    effect.numeric_effects.clear();
  }
  effect.lnf_effects.reserve(effect.numeric_effects.size());
  for (const auto& [neft, fluent, value] : effect.numeric_effects) {
    // Decreasing f by 2 - g becomes increasing it by g - 2, so that later steps meet only
    // assignments and increases.
    const bool decreases = neft == NumericEffectKind::Decrease;
    append_effect(effect.lnf_effects, {decreases ? NumericEffectKind::Increase : neft, fluent,
                                       sum_of(value, decreases ? -1 : 1, SumOf::Task)});
  }
  release(effect.numeric_effects);
}

// Like `std::erase_if`, for a test that changes the items which it keeps.
template <class Item, class Keep>
void keep_if(std::vector<Item>& items, Keep keep) {
  auto kept = items.begin();
  for (auto item = items.begin(); item != items.end(); ++item) {
    if (!keep(*item)) continue;
    // Skips moving an item onto itself, which could empty its vectors. The items kept stay in
    // their order.
    if (item != kept) *kept = std::move(*item);
    ++kept;
  }
  items.erase(kept, items.end());
}

// False when the action has to go.
bool normalize_action(dis_Action& action) {
  // All conditions are checked for division by zero before any is converted, since collecting a
  // sum multiplies by 1 / k.
  if (divide_by_zero(action.numeric_preconds)) {
    warn_of_division("precond", action, "skipping action");
    return false;
  }
  if (std::ranges::any_of(action.effects, divide_by_zero, &dis_ActionEffect::numeric_conditions)) {
    warn_of_division("effect cond", action, "skipping action");
    return false;
  }
  if (!normalize_conditions(action.numeric_preconds)) return false;
  // An effect whose condition can never hold is dropped, but the action is kept even if no effect
  // is left.
  keep_if(action.effects, [](dis_ActionEffect& effect) { return normalize_conditions(effect.numeric_conditions); });
  for (dis_ActionEffect& effect : action.effects) normalize_changes(action, effect);
  return true;
}

void drop_metric(const char* warning) {
  if (dis_gcmd_line.display_info) std::printf("\nwarning: %s", warning);
  dis_gmetric.reset();
}

}  // namespace

bool dis_is_linear_task() {
  // The metric is looked at only after this test, because dropping it changes the task, and a
  // false result promises an unchanged one.
  if (!std::ranges::all_of(dis_gactions, is_linear_action) || !are_linear(dis_gnumeric_goal)) return false;
  if (dis_gmetric && !dis_is_linear_expression(*dis_gmetric)) {
    drop_metric("metric is no linear expression. defaulting to plan length.");
  }
  return true;
}

void dis_normalize_expressions() {
  // The goal comes before the actions. If it divides by zero or cannot hold, the run ends here.
  if (divide_by_zero(dis_gnumeric_goal)) fail("\n\nqet: division by zero in goal. no plan will solve it.\n");
  if (!normalize_conditions(dis_gnumeric_goal)) fail_on_false_goal();

  keep_if(dis_gactions, normalize_action);

  // Has to precede the sum below, which would otherwise work with 1 / 0. A dropped metric is not
  // summed at all.
  if (dis_gmetric && divides_by_zero(*dis_gmetric)) {
    drop_metric("division by zero in metric. replaced with plan length.");
  }
  if (dis_gmetric) dis_glnf_metric = sum_of(*dis_gmetric, 1, SumOf::Metric);
}

}  // namespace korvex
