// One pass of the intermediate-action analysis: which action is to achieve each necessary fact.
#pragma once

#include "frontend/state.h"
#include "partition/intermediate/iga_graph.h"

namespace korvex {

// Fills the notes of the listed facts: collects candidates, drops those that clash with the fixed
// achievers of neighbouring facts, and nails each fact that is left with one.
void choose_achievers(IgaGraph& graph, const State& start);

// Whether `first` deletes a condition of `second`, or adds a fact that is mutex with one.
bool weak_conflict(int first, int second);

}  // namespace korvex
