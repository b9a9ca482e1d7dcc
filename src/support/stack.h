// The stack. Formulas are read and rewritten by recursion, as deep as the parser's bound on nesting.
#pragma once

namespace korvex {

// Lets the stack grow to what that depth takes in any build, as far as the system allows.
void allow_deep_recursion();

}  // namespace korvex
