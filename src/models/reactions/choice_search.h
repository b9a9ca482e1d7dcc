// Which substances to choose for the reactions to start from. Each choice costs 1, and a preference
// whose products the chosen substances cannot lead to costs its weight.
#pragma once

#include <vector>

#include "constraints/constraint_table.h"
#include "numfront/state.h"
#include "support/name_pattern.h"

namespace korvex::reactions {

inline constexpr NamePattern kChoose{"C?????"};
inline constexpr NamePattern kChosen{"??????"};

// A choice is open while its (dis_NOT-CHOSEN substance) holds.
bool is_open_choice(int fact);

struct Choice {
  int chosen = 0;  // the two facts
  int open = 0;
};

struct ChoiceProblem {
  std::vector<const dis_ConConn*> listed;  // the preferences for products
  std::vector<Choice> choices;             // in the order of the start state
  int budget = 0;                          // the most choices that a plan can make
};

std::vector<Choice> open_choices(const dis_State& state);

struct Selection {
  std::vector<bool> is_chosen;  // by choice
  double value = 0;
};

// A first answer: plans for one preference after another, from the start state.
Selection solve1004sp0(const ChoiceProblem& problem);

// A branch and bound of at most `max_evaluations` nodes, from a state in which no choice is open.
Selection solve1004sp(const ChoiceProblem& problem, const dis_State& state, int max_evaluations);

}  // namespace korvex::reactions
