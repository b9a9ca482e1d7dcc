// A durative action that the search reads as one step may need, after its start, a derived fact
// that its own start gives or takes away through the rules of the derived predicates. Such a
// condition is no condition of the state before the step: the successor function judges it in the
// state that the start leaves, closed under the rules. The grounding of the operators enters the
// checks; the successor function reads them.
#pragma once

#include <span>
#include <unordered_map>
#include <vector>

#include "numfront/final_task.h"

namespace korvex {

struct dis_StartCheck {
  std::vector<int> adds;  // by the start's effects without a condition
  std::vector<int> dels;
  std::vector<int> needs;  // derived facts needed after the start
};

// By operator. Few operators have one, so a map spares the others.
inline std::unordered_map<int, dis_StartCheck> dis_gstart_checks;

// Learns from the rules among `actions` which derived facts rest on which facts.
void prepare_start_checks(std::span<const dis_Action> actions);

// Enters the check of the action that becomes operator `op`, where it needs one.
void enter_start_check(int op, const dis_Action& action);

// Whether the condition `need` of the operator last entered is left to its start check.
bool is_judged_after_start(const TimedUse& need);

}  // namespace korvex
