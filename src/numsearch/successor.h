// Applying an operator to a state, for the searches and for whoever replays a plan. States are
// copied by assignment, and a destination is sized here.
#pragma once

#include <span>

#include "numfront/state.h"
#include "support/bit_rows.h"

namespace korvex {

inline constexpr int kNoOperator = -1;

// The value of a real or an artificial fluent. False when it has none in this state.
bool dis_determine_source_val(const dis_State& state, int fluent, float& value);

// The facts of the state as a row of bits, for testing many preconditions against it.
BitRow facts_of(const dis_State& state);

// Whether all the bounds are met by fluents that have a value.
bool numeric_conditions_hold(const dis_State& state, std::span<const NumericCondition> conditions);

// The searches' successor function, derived facts included. False when the operator does not apply
// or is filtered: by its priority, as a rule, by `dis_red_space` or by the symmetry control, which
// alone reads `father_op`, and when the state it leads to breaks an invariant (see `InvariantHooks`). `kNoOperator`
// gives `source` with its derived facts recomputed. `dest` must not be `source`, and means nothing after a failure.
bool dis_result_to_dest(dis_State& dest, const dis_State& source, int op, int father_op = kNoOperator);

// The same without the filters and without recomputing the derived facts.
bool dis_result_to_dest0(dis_State& dest, const dis_State& source, int op);

}  // namespace korvex
