// The moves that break up a consistent plan, so that its repair may lead to a better one (see
// local_search.h).
#pragma once

namespace korvex {

// Removes dear actions or those on the critical path, whichever counts for more. With a metric that
// is maximised it inserts actions that raise it instead.
void choose_random_act();

// Removes a few actions, drawn by their cost.
void choose_random_act_cost();

}  // namespace korvex
