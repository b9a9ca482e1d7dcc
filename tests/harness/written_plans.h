// Plans written out by hand for the plan check and the trajectory check, and as a file for the
// independent checker.
#pragma once

#include <string>

#include "plans/plan_check.h"

namespace korvex::testing {

// Steps are separated by ';', each "[time] ACTION ARG... [duration]". Without a time, step k is at k.
WrittenPlan plan_of(const std::string& text);

// One "TIME: (ACTION ARG...) [DURATION]" line for each step.
std::string text_of(const WrittenPlan& plan);

}  // namespace korvex::testing
