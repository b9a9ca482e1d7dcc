// Dumps of the action graph, which the local search prints at its higher trace levels.
#pragma once

namespace korvex {

// The unsupported facts and the threats.
void print_unsup_fact_vect();
void print_unsup_num_facts();

// The plan, from its last action to its first.
void print_actions_in_subgraph();

// The true facts and the action of each level below `levels`, with their times; then the goal level.
void print_temporal_plan(int levels);

// How the values change from level to level. Runs `check_consistency` on each.
void print_num_levels_and_actions();

}  // namespace korvex
