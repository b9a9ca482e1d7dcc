// The numeric front end, from the two files to the connectivity graph. The numeric road runs it
// once, first of all.
#pragma once

#include <string>

namespace korvex {

// On return the tables of the numeric side are built, and the start state and the whole goal are
// saved. Every failure ends the run.
void dis_DORSK_main(const std::string& domain_path, const std::string& problem_path);

}  // namespace korvex
