// The relaxed-plan heuristic: how far a state is from the current goals when deletes are ignored
// and fluents only grow. Both searches steer by it, and strategies and models measure states with
// it. The work is done in `relaxation/`.
#pragma once

#include <span>
#include <vector>

#include "numfront/state.h"

namespace korvex {

inline constexpr int kDeadEnd = 1000000000;
inline constexpr float kUnknownMakespan = 1000000;

// The relaxed plan's length: 0 when the goals hold or only uncounted operators are missing, and
// `kDeadEnd` when a goal or a known goal is out of reach. Under `SymmLagrangian`, the symmetry
// control's value for the last goal.
int dis_get_1P(const dis_State& state);

// By fact: whether `dis_get_1P` of the state is no dead end with that fact as the one logic goal.
// For most facts this is whether the relaxed graph reaches them, which one graph answers for all.
// Leaves the logic goals empty or at one of the facts.
std::vector<bool> reachable_as_goals(const dis_State& state, std::span<const int> facts);

// The same, and fills `dis_gH`.
int dis_get_1P_and_H(const dis_State& state);

// The same, and fills `dis_gA`.
int dis_get_1P_and_A(const dis_State& state);

// Fills `dis_gA` alone.
void dis_collect_A_info(const dis_State& state);

// Both lists hold candidates, which the successor function may still refuse.
inline std::vector<int> dis_gH;  // the operators that achieve a goal of the relaxed plan's first step
inline std::vector<int> dis_gA;  // the operators of the graph's first layer; none when the goals hold

// About the last relaxed plan.
inline std::vector<int> relax_lused_O;     // its operators, each once, uncounted ones too
inline float makespan = kUnknownMakespan;  // of the path and the relaxed plan, where that is estimated
inline float dis_gcost = 0;                // of its effects

// Whether `makespan` is a number of drives, bounded by `dead`, rather than a time.
bool counts_drives();

// The path to the state being evaluated. It is empty except during a best-first search.
inline std::vector<int> dis_ops;

inline int dis_gevaluated_states = 0;

// The heuristic and the closure read compact tables made from the connectivity records. These are
// built on first use; calling this before a fork spares every child the work. It costs nothing
// when they are up to date.
void dis_prepare_search();

// To be called after changing an operator, effect, fact or fluent record, or a timed window. The
// tables are rebuilt on their next use. Goals, settings and priorities may change without notice.
void dis_records_changed();

// Keeps the last `count` operators out of the relaxed graph, and so out of the searches.
void dis_hide_last_operators(int count);

}  // namespace korvex
