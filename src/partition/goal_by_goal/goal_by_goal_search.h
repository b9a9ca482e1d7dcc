// The partitioned variants of `-local`. The goals are taken in agenda order, and the way to each is
// cut at its intermediate goals. Every subproblem keeps the earlier goals and goes to the sub-search
// that `Brel.esp_search` names.
#pragma once

namespace korvex {

// `-esp` and `-hillesp` join the sub-plans, repair the result and write it. `-stoesp` and `-tarqesp`
// write no plan.
void espLocalSearch();

}  // namespace korvex
