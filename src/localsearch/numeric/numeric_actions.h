// What the local search needs to know about the numeric side of actions. The first road's driver
// runs these steps once, in this order; only the last one comes after the mutual exclusions.
#pragma once

#include <vector>

#include "support/bit_rows.h"

namespace korvex {

// One numeric effect of an action.
struct NumEffectDesc {
  int effect_var = 0;  // its composite variable
  int fluent = 0;
  bool at_start = false;
};

// By action: its at-end effects, then its at-start effects.
inline std::vector<std::vector<NumEffectDesc>> descnumeff;

// By action: one of its numeric conditions can never hold.
inline BitRow gis_not_appliable;

// Turns every comparison over a fluent without an initial value into the constant "false".
void make_false_all_checks_on_not_init();

void create_descnumeff_of_efconns();

// Sets `EfConn::is_numeric`.
void set_numeric_flag();

// Fills `gis_not_appliable`.
void remove_unappliable_actions();

}  // namespace korvex
