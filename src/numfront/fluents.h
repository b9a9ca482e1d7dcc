// The fluents that can have a value, numbered by their place in the tables here. Grounding enters
// the task's own; linear normal form appends the twins and then the artificial fluents. Strategies
// and models read their names and look them up.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "pddl/fact.h"

namespace korvex {

inline constexpr int kNoFluent = -1;
inline constexpr int kTotalTimeFluent = -2;  // only the metric may read it

inline constexpr int dis_MAX_RELEVANT_FLUENTS = 10000;

struct LinearTerm {
  int fl = 0;
  float c = 0;

  bool operator==(const LinearTerm&) const = default;
};

inline std::vector<Fluent> dis_grelevant_fluents;

// "FUNCTION_ARG_ARG"; for a twin "MINUS-" and the name of the fluent that it negates; empty for an
// artificial fluent.
inline std::vector<std::string> dis_grelevant_fluents_name;

// The sum that an artificial fluent stands for; empty for every other.
inline std::vector<std::vector<LinearTerm>> dis_grelevant_fluents_lnf;

// The twin of a fluent and the fluent of a twin, or `kNoFluent`. A twin's value is the negation of
// its fluent's, so whoever sets one of them by hand has to set the other.
inline std::vector<int> lminus_fluent;

// Appends a fluent to all the tables above and returns its number.
int add_relevant_fluent(const Fluent& fluent, std::string name);

// The number of a ground fluent, or `kNoFluent` when it never has a value or its function is static.
int find_relevant_fluent(const Fluent& fluent);
int find_relevant_fluent(int function, std::initializer_list<int> args);

// The fluent that every durative action assigns its duration to, or `kNoFluent`.
int find_duration_fluent();

}  // namespace korvex
