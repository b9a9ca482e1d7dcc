// The search holds the values of fluents in single precision, while the plan check and the
// schedulers hold them in double. A number that single precision rounds may make the search miss
// every plan, or take one that the check then rejects. The front ends look for such a number before
// the search, so that a run without a plan can name it.
#pragma once

#include <optional>

namespace korvex {

// A whole number that single precision rounds, or that lies beyond its range.
bool is_rounded_by_float(double number);

// The first whole number of the stated task, outside its metric, that single precision does not
// hold exactly. A fraction counts for nothing: every binary precision rounds it, and comparisons
// allow for that, whereas a count or an amount is meant exactly.
std::optional<double> first_number_rounded_by_float();

// Has a run that ends without a plan name that number.
void blame_missing_plan_on_rounded_number();

}  // namespace korvex
