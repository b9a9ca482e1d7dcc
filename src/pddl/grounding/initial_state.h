// The coded initial state, and inertia: what no operator changes keeps its initial truth or value,
// which lets every grounding stage decide such atoms and fluents on the spot.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "pddl/fact.h"

namespace korvex {

struct FluentValue {
  Fluent fluent;
  double value = 0;  // as written; the search's records round it to float
};

// In the problem's order, each fact once. The numeric front end ends the facts with (= o o) for
// every object.
inline std::vector<Fact> gfull_initial;
inline std::vector<FluentValue> gfull_fluents_initial;

// The same by predicate and by function. The list of a static twin predicate stays empty, because
// it would hold nearly every combination of objects: ask `initially_true`.
inline std::vector<std::vector<Fact>> ginitial_predicate;
inline std::vector<std::vector<FluentValue>> ginitial_function;

// What effects can change, in the reverse of the problem's order. The facts of twins come first.
inline std::vector<Fact> ginitial;
inline std::vector<FluentValue> gf_initial;

// Appends a fact to `gfull_initial`, unless it is there already.
void add_initial_fact(const Fact& fact);

// Marks what the operators add, delete and change.
void collect_inertia_information();

// Sets the marks above, splits the initial state and makes each static unary predicate a type.
void do_inertia_preprocessing_step_1();

// For a ground atom of any declared or twin predicate.
bool initially_true(const Fact& fact);

// The first value that the problem gives to a ground fluent.
std::optional<double> initial_value(const Fluent& fluent);

// The places in `ginitial_predicate[pattern.predicate]`, ascending, of the facts that agree with
// every constant of `pattern`. Not for a static twin.
std::span<const int> initial_facts_matching(const Fact& pattern);

// Whether an atom, or some instance of it, can be true (false) in some state, judging by inertia alone.
bool possibly_positive(const Fact& fact);
bool possibly_negative(const Fact& fact);

}  // namespace korvex
