// The rule for simultaneous events: none may change what another reads, add what another deletes,
// or update the same fluent unless both updates are increases or decreases. An event reads all that
// its formulas mention, whether or not their value depends on it.
#pragma once

#include <span>
#include <string>

#include "plans/check/replay.h"

namespace korvex::stated {

// The first clash within one happening, or an empty text.
std::string find_interference(std::span<const Event> events, std::span<const Update> updates);

}  // namespace korvex::stated
