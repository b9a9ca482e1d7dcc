#include "numfront/effect_timing.h"

#include <algorithm>
#include <vector>

#include "support/containers.h"

namespace korvex {
namespace {

std::vector<TimedUse> all_uses;
std::vector<std::size_t> first_use = {0};  // by effect, with one entry past the last

}  // namespace

std::span<const TimedUse> timed_uses(int ef) {
  if (ef + 1 >= size_of(first_use)) return {};
  return {all_uses.data() + first_use[ef], all_uses.data() + first_use[ef + 1]};
}

Moments moments_of(int ef, Use use, int item) {
  for (const TimedUse& entry : timed_uses(ef)) {
    if (entry.item == item && entry.use == use) return entry.when;
  }
  return 0;
}

void record_timed_uses(std::span<const TimedUse> uses) {
  for (const TimedUse& next : uses) {
    const auto known = std::find_if(all_uses.begin() + first_use.back(), all_uses.end(), [&](const TimedUse& entry) {
      return entry.item == next.item && entry.use == next.use;
    });
    if (known == all_uses.end()) {
      all_uses.push_back(next);
    } else {
      known->when |= next.when;
    }
  }
  first_use.push_back(all_uses.size());
}

}  // namespace korvex
