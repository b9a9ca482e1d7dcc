// The outside program that `-validate` runs on a plan file. The first road's writers call it.
#pragma once

#include <string>

namespace korvex {

// Runs the validator on the two task files and `plan_file`, if `-validate` was given, with the
// tolerance that the writers' steps 0.001 apart need. It is started without a shell, and its verdict,
// or why it could not be started, is for the user to read: neither changes the exit status.
void validate_if_asked(const std::string& plan_file);

}  // namespace korvex
