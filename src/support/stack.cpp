/*
 * Raises the soft stack limit to 64 MiB or the hard limit, whichever is lower, and never lowers
 * it.
 */
#include "support/stack.h"

#include <sys/resource.h>

#include <algorithm>

namespace korvex {

void allow_deep_recursion() {
  constexpr rlim_t kStackBytes = rlim_t{64} << 20;
  rlimit limit = {};
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur >= kStackBytes) return;
  limit.rlim_cur = std::min(kStackBytes, limit.rlim_max);
  setrlimit(RLIMIT_STACK, &limit);
}

}  // namespace korvex
