// Linear normal form, the shape that lets the search treat "more" as "better". Afterwards every
// comparison is a lower bound on one fluent, and every numeric effect assigns or adds a constant
// plus at most one fluent. Two kinds of fluent are made for this: a twin holds the negation of a
// fluent that is subtracted somewhere, and an artificial fluent stands for a weighted sum.
// The driver calls `dis_transform_to_LNF`; the rest are its steps, over numfront/final_task.h.
#pragma once

#include <vector>

#include "numfront/final_task.h"

namespace korvex {

// False, with the task unchanged, when a condition, an effect or the goal is not linear. A metric
// that is not linear is dropped with a warning.
bool dis_transform_to_LNF();

bool dis_is_linear_task();

// Turns the expression trees into sums, and drops what divides by zero or can never hold.
void dis_normalize_expressions();

// Leaves subtracted terms in the metric only.
void dis_translate_subtractions();

// Merges the effects of an action that have the same condition, and their changes of one fluent.
void dis_summarize_effects();

// Replaces each sum but the metric by one fluent with coefficient 1. Equal sums share that fluent.
void dis_introduce_artificial_fluents();

// These two end the run when the list is at its limit.
void append_term(std::vector<LinearTerm>& terms, LinearTerm term);
void append_effect(std::vector<LinearEffect>& effects, LinearEffect effect);

}  // namespace korvex
