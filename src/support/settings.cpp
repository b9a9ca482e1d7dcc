/*
 * Asks the environment anew at each call, through one helper that keeps getenv's null away from
 * std::string, which cannot be built from it.
 */
#include "support/settings.h"

#include <cstdlib>

namespace korvex {
namespace {

std::string setting(const char* variable) {
  const char* value = std::getenv(variable);
  return value ? value : "";
}

}  // namespace

std::string validator_path() { return setting("KORVEX_VALIDATOR_PATH"); }
std::string outside_planner_path() { return setting("KORVEX_OUTSIDE_PLANNER_PATH"); }
std::string results_dir() { return setting("KORVEX_RESULTS_DIR"); }

}  // namespace korvex
