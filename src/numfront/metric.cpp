/*
 * Reads the metric's two term lists by linear scan, either for the signed coefficient of one
 * fluent or for the sum that a plan's end state and makespan give.
 */
#include "numfront/metric.h"

namespace korvex {
namespace {

float coefficient_in(const std::vector<LinearTerm>& terms, int fluent) {
  for (const LinearTerm& term : terms) {
    if (term.fl == fluent) return term.c;
  }
  return 0;
}

double value_of(const std::vector<LinearTerm>& terms, const dis_State& state, double makespan) {
  double sum = 0;
  for (const LinearTerm& term : terms) {
    if (term.fl == kTotalTimeFluent) {
      sum += term.c * makespan;
    } else if (state.f_D[term.fl]) {
      sum += static_cast<double>(term.c) * state.f_V[term.fl];
    }
  }
  return sum;
}

}  // namespace

float metric_coefficient(int fluent) {
  const auto& [positive, negative, c] = dis_glnf_metric;
  // A positive term on the twin counts against the fluent: 3 on the twin alone gives -3. Total
  // time must not index `lminus_fluent`.
  const int twin = fluent == kTotalTimeFluent ? kNoFluent : lminus_fluent[fluent];
  return coefficient_in(positive, fluent) - coefficient_in(negative, fluent) - coefficient_in(positive, twin);
}

double linear_metric_value(const dis_State& state, double makespan) {
  return dis_glnf_metric.c + value_of(dis_glnf_metric.positive, state, makespan) -
         value_of(dis_glnf_metric.negative, state, makespan);
}

}  // namespace korvex
