// The domain models. Each knows one family of domains in all its variants (propositional, numeric,
// temporal, with preferences or constraints) and steers the numeric search with that knowledge.
// The driver confirms the class with the model's predicate, and runs the model inside the frame of
// models/frame.h. A model appends to `esp_solution`, and simply returns when it cannot go on.
#pragma once

#include "pddl/parse_tree.h"

namespace korvex {

bool has_carrier_structure(const ParsedTask& task);
void model1000();

bool has_order_structure(const ParsedTask& task);
void model1001();

bool has_delivery_structure(const ParsedTask& task);
void model1002();

bool has_storage_structure(const ParsedTask& task);
void model1003();

bool has_reaction_structure(const ParsedTask& task);
void model1004();

bool has_rover_structure(const ParsedTask& task);
void model1005();

bool has_constrained_pipeline_structure(const ParsedTask& task);
void model1006();

}  // namespace korvex
