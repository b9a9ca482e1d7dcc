// Finds the class of a domain, which chooses the road and the strategy. Called once, by `main`.
//
// A class is recognised by a signature of counts and name lengths. That is cheap but can match by
// accident, so a match is only trusted after driver/class_confirmation.h has checked the structure.
#pragma once

#include <string>

#include "support/domain_class.h"

namespace korvex {

// Reads the domain into `gparsed` and sets the class and the road in `Brel`, and `ComputeMutex`.
// On the first road `gparsed` holds the problem as well.
void classify_domain(const std::string& domain_path, const std::string& problem_path);

// Sets the requirement flags of `Brel` from a plain text search of the domain file, comments
// included. True when the text holds " PSR".
bool get_requirements(const std::string& domain_path);

// Sets the class and sub-class that the signature of the parsed domain stands for.
DomainClass search_ops_modal();

}  // namespace korvex
