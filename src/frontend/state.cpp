/*
 * Prints lists of facts by name. A numeric entry names no fact, so `print_state` shows its number
 * alone and `print_fact_lines` leaves it out.
 */
#include "frontend/state.h"

#include <cstdio>

#include "frontend/connectivity.h"
#include "pddl/names.h"

namespace korvex {

void print_state(const State& state) {
  for (const int fact : state.F) {
    std::printf("\n%d ", fact);
    if (!is_numeric_entry(fact)) print_ft_name(fact);
  }
}

void print_fact_lines(const char* title, const std::vector<int>& facts) {
  std::printf("%s", title);
  for (const int fact : facts) {
    if (is_numeric_entry(fact)) continue;
    std::printf("\n");
    print_ft_name(fact);
  }
}

}  // namespace korvex
