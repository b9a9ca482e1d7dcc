// What strategies and models set before a numeric sub-search, besides the start and the goals.
// Every setting stays as it is until someone changes it.
#pragma once

#include <vector>

namespace korvex {

inline int max_hc_iter = 30000;   // evaluations that one hill-climbing step may spend in vain
inline int max_bfs_iter = 30000;  // evaluations of one best-first search; 0 fails even at a goal
// Whether a best-first search that stops at its limit is followed by one that counts surpluses, as
// one that runs out of states always is. The plan that such a search finds keeps a surplus, which a
// costly step may have bought, so a road turns this on only once its other searches have failed.
inline bool count_surpluses_past_limit = false;

// Known goals: facts that have to stay reachable in the relaxed task, or the state is a dead end.
inline std::vector<int> dis_known_iga_list;

// Leaves out the operators that the last best-first search found to be of no use to its goals.
inline bool dis_red_space = false;

// A hill-climbing step looks no further than the successors of its start.
inline bool esploop = false;

// The symmetry control takes the place of the relaxed plan, and prunes moves.
inline bool SymmLagrangian = false;

// The relaxed graph propagates times and best-first search minds the makespan, as both do anyway
// when the task has timed initial literals.
inline bool makespan_mode = false;

// The weight of the makespan, or of the energy need, in the best-first order.
inline float g_weight = 0.01F;

// In delivery domains without durative actions: the most drives that a plan may have.
inline int dead = 0;

// A goal that the timed relaxed graph reaches later than its deadline makes the state a dead end.
struct Deadline {
  int fact = 0;
  float time = 0;
};

// One for each `within` constraint: the first precondition of its first achiever, and its bound.
inline std::vector<Deadline> within_deadlines;

}  // namespace korvex
