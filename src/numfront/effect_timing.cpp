#include "numfront/effect_timing.h"

#include <array>
#include <vector>

#include "support/containers.h"

namespace korvex {
namespace {

constexpr int kUseKinds = static_cast<int>(Use::Increases) + 1;

std::vector<TimedUse> all_uses;
std::vector<std::uint32_t> first_use = {0};  // by effect, with one entry past the last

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
  // By item and use, one past its last entry: a quantified effect can have thousands of uses.
  static std::vector<std::array<std::uint32_t, kUseKinds>> last_entry;
  for (const TimedUse& next : uses) {
    if (next.item >= size_of(last_entry)) last_entry.resize(next.item + 1);
    std::uint32_t& end = last_entry[next.item][static_cast<int>(next.use)];
    if (end > first_use.back()) {
      all_uses[end - 1].when |= next.when;
    } else {
      all_uses.push_back(next);
      end = all_uses.size();
    }
  }
  first_use.push_back(all_uses.size());
}

}  // namespace korvex
