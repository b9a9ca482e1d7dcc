// Lets the rover model keep both searches away from states that cannot pay for their goals.
#pragma once

#include "numsearch/hooks.h"
#include "support/brel.h"

namespace korvex {

inline bool minds_energy() { return Brel.domain_class == DomainClass::Rovers && Brel.durative_actions; }

// Sets `power` to the energy that the state still needs, or to 0 where that is not minded.
inline bool passes_energy_filter(const dis_State& state, float& power) {
  power = 0;
  return !minds_energy() || !model_hooks.check_power || model_hooks.check_power(state, power);
}

}  // namespace korvex
