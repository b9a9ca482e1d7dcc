// For the tests of strategies and models, which would pass unnoticed on the general road.
#pragma once

#include "harness/run_korvex.h"
#include "support/domain_class.h"

namespace korvex::testing {

// A valid plan, from a run in which the signature gave this class and the structure confirmed it.
::testing::AssertionResult IsSolvedAs(DomainClass domain_class, const Task& task, Outcome* outcome = nullptr);

// A valid plan, from a run in which the signature gave this class but the structure did not bear it out.
::testing::AssertionResult IsSolvedAsLookalikeOf(DomainClass domain_class, const Task& task);

}  // namespace korvex::testing
