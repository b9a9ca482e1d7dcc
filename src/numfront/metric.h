// The task's metric as a linear sum to be minimised; one to be maximised is stored negated. Linear
// normal form sets it. The searches, the preference tables and the models read it.
#pragma once

#include <vector>

#include "numfront/fluents.h"
#include "numfront/state.h"

namespace korvex {

// The positive terms, less the negative terms, plus `c`. Every coefficient is above 0, and no
// fluent occurs twice on one side.
struct LinearSum {
  std::vector<LinearTerm> positive;
  std::vector<LinearTerm> negative;
  float c = 0;
};

// `kTotalTimeFluent` may stand anywhere among the terms. All 0 when `dis_gmetric` is empty: the
// problem states no metric, or one that had to be dropped.
inline LinearSum dis_glnf_metric;

// The coefficient of total time, with its sign.
inline float dis_gtt = 0;

// The metric has a positive term, those terms have initial values, and the effects have costs.
inline bool dis_goptimization_established = false;

// The coefficient of a fluent with its sign, or 0 when the metric does not read it.
float metric_coefficient(int fluent);

// The value to be minimised for a plan that ends in `state`. A fluent without a value counts as 0.
double linear_metric_value(const dis_State& state, double makespan);

}  // namespace korvex
